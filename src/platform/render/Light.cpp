/*
 * Keeps the list of enabled lights, in the order they were enabled, without owning them.
 */
#include "platform/render/Light.h"

#include <algorithm>

std::vector<Light*> Light::active;

void Light::OnEnable() {
    active.push_back(this);
}

void Light::OnDisable() {
    std::erase(active, this);
}

const std::vector<Light*>& Light::GetActive() {
    return active;
}
