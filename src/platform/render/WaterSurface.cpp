/*
 * Keeps the list of enabled water surfaces, which each joins on enable and leaves on disable.
 */
#include "platform/render/WaterSurface.h"

#include <algorithm>

std::vector<WaterSurface*> WaterSurface::active;

void WaterSurface::OnEnable() {
    active.push_back(this);
}

void WaterSurface::OnDisable() {
    std::erase(active, this);
}

const std::vector<WaterSurface*>& WaterSurface::GetActive() {
    return active;
}
