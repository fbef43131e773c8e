/*
 * Keeps the list of actors that press on one grass field and turns it into the inputs the bending
 * maths needs. Each entry pairs an actor with a handle to its game object, and Resolve checks that
 * handle before the actor is used. Adding and removing first drop dead entries, while the const
 * queries only skip them. Enabled fields also list themselves in a shared static vector.
 */
#include "platform/grass/GrassPhysics.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/grass/GrassActor.h"

std::vector<GrassPhysics*> GrassPhysics::active;

GrassActor* GrassPhysics::Resolve(const Entry& entry) {
    return entry.life.Get() != nullptr ? entry.actor : nullptr;
}

void GrassPhysics::DropGone() {
    std::erase_if(actors, [](const Entry& entry) { return Resolve(entry) == nullptr; });
}

bool GrassPhysics::AddGrassActor(GrassActor* actor) {
    if (actor == nullptr) {
        return false;
    }
    // Gives up places held by dead actors before the limit is tested, so they cannot cause a
    // refusal.
    DropGone();
    // Returns before the field count is raised, so a repeated add counts once.
    if (IsRegistered(actor)) {
        return true;
    }
    if (static_cast<int>(actors.size()) >= MaxActors) {
        return false;
    }
    actors.push_back({actor, actor->GetGameObject().GetHandle()});
    actor->SetFieldCount(actor->fieldCount + 1);
    // A count above 1 means another field already holds the actor, so its trail is left alone.
    if (actor->fieldCount == 1) {
        // Its trail was not followed while no field held it.
        actor->trailEnd = actor->WorldCentre();
    }
    return true;
}

void GrassPhysics::RemoveGrassActor(GrassActor* actor) {
    DropGone();
    // Only live entries are left, so comparing addresses cannot touch a freed actor.
    if (std::erase_if(actors, [actor](const Entry& entry) { return entry.actor == actor; }) > 0) {
        actor->SetFieldCount(actor->fieldCount - 1);
    }
}

bool GrassPhysics::IsRegistered(const GrassActor* actor) const {
    return actor != nullptr && std::any_of(actors.begin(), actors.end(),
                                           [actor](const Entry& e) { return Resolve(e) == actor; });
}

int GrassPhysics::GetActorCount() const {
    return static_cast<int>(std::count_if(actors.begin(), actors.end(),
                                          [](const Entry& e) { return Resolve(e) != nullptr; }));
}

int GrassPhysics::GetActorSpheres(std::array<glm::vec4, MaxActors>& spheres,
                                  std::array<glm::vec4, MaxActors>& trails) const {
    int count = 0;
    for (const Entry& entry : actors) {
        const GrassActor* actor = Resolve(entry);
        // Inactive actors stay registered but take no slot: with the second of three inactive,
        // slots 0 and 1 hold the first and third, and count is 2.
        if (actor != nullptr && actor->IsActiveAndEnabled() && count < MaxActors) {
            spheres[static_cast<std::size_t>(count)] = actor->GetSphere();
            trails[static_cast<std::size_t>(count)] = actor->GetTrail();
            ++count;
        }
    }
    return count;
}

int GrassPhysics::GetActorSpheres(std::array<glm::vec4, MaxActors>& spheres) const {
    std::array<glm::vec4, MaxActors> trails{};
    return GetActorSpheres(spheres, trails);
}

glm::vec4 GrassPhysics::GetWind() const {
    const float length = glm::length(windDirection);
    // Normalised so that strength alone sets the lean: (3, 4) has length 5 and becomes (0.6, 0.8).
    // A near-zero direction gives no lean instead of a division by zero.
    const glm::vec2 along = length > 1e-6f ? windDirection / length : glm::vec2(0.0f);
    return {along * windStrength, windSpeed, windWaveNumber};
}

glm::vec3 GrassPhysics::BladePoint(const Blade& blade, float t, float time) const {
    std::array<glm::vec4, MaxActors> spheres{};
    std::array<glm::vec4, MaxActors> trails{};
    const int count = GetActorSpheres(spheres, trails);
    const glm::vec3 root = GetTransform().TransformPoint(blade.root);
    const glm::vec2 bend = GrassBend::GrassBend(root, blade.height, blade.phase, time, GetWind(),
                                                spheres.data(), trails.data(), count);
    return GrassBend::GrassBladePoint(root, blade.height, bend, t);
}

void GrassPhysics::OnEnable() {
    active.push_back(this);
}

void GrassPhysics::OnDisable() {
    std::erase(active, this);
}

const std::vector<GrassPhysics*>& GrassPhysics::GetActive() {
    return active;
}
