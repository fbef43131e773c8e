// A field of grass blades that bend away from the actors registered with it and sway in the wind.
// The renderer draws it; the bending is GrassBend's. An actor whose object is destroyed, or goes
// back to the pool and comes out again, drops out on its own: nothing here can dangle.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/grass/GrassBend.h"

class GrassActor;

class GrassPhysics : public Component {
public:
    static constexpr int MaxActors = GrassBend::MaxActors;

    // One blade, in the field object's own space: where it stands, how tall it is, the way its
    // flat side faces (radians about Y), its shade (a brightness factor) and its sway phase.
    struct Blade {
        glm::vec3 root{0.0f};
        float height = 0.25f;
        float facing = 0.0f;
        float shade = 1.0f;
        float phase = 0.0f;
        float width = 0.04f;
    };

    // Shared so the renderer keeps one GPU copy per set of blades.
    std::shared_ptr<const std::vector<Blade>> blades;
    glm::vec4 rootColor{0.2f, 0.45f, 0.18f, 1.0f};
    glm::vec4 tipColor{0.55f, 0.85f, 0.35f, 1.0f};
    glm::vec2 windDirection{0.8f, 0.6f};  // world X and Z
    float windStrength = 0.12f;           // lean as a share of the blade's height
    float windSpeed = 1.7f;               // radians per second
    float windWaveNumber = 0.9f;          // radians per world unit along the wind

    // Registers an actor; an actor already registered is left as it is. False, and nothing
    // registered, when the actor is missing or all MaxActors places hold live actors.
    bool AddGrassActor(GrassActor* actor);
    // Forgets an actor; one never registered, or already gone, changes nothing.
    void RemoveGrassActor(GrassActor* actor);
    bool IsRegistered(const GrassActor* actor) const;
    // Registered actors whose object still lives this life, active or not.
    int GetActorCount() const;

    // The spheres, and where their trails start, of the registered actors that are active now,
    // in registration order, as the shader gets them; returns how many were written.
    int GetActorSpheres(std::array<glm::vec4, MaxActors>& spheres,
                        std::array<glm::vec4, MaxActors>& trails) const;
    int GetActorSpheres(std::array<glm::vec4, MaxActors>& spheres) const;
    // Wind as the shader gets it: direction times strength, speed, wave number.
    glm::vec4 GetWind() const;
    // Where the point at t (0 root, 1 tip) of a blade is in the world at that time.
    glm::vec3 BladePoint(const Blade& blade, float t, float time) const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<GrassPhysics*>& GetActive();

private:
    struct Entry {
        GrassActor* actor;
        ObjectHandle life;  // the actor's object, in the life it was registered in
    };
    // The actor, if its entry still belongs to a living object in the same life.
    static GrassActor* Resolve(const Entry& entry);
    void DropGone();

    std::vector<Entry> actors;
    static std::vector<GrassPhysics*> active;
};
