// Small CPU particle effects (splashes, speed lines, sparkles), simulated in Update with the scaled
// frame time, headless too, and drawn as soft camera-facing discs. Particles live in world space.
// A system with nothing alive and nothing to emit sleeps out of the Update pass until it is played
// or emits. While its scene presents nothing, it keeps only how long its particles live, not where
// they are: it ends, and takes its stop action, on the same frame as one that shows them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHeap.h"

class ParticleSystem : public Component {
public:
    // Each vector is followed by a float it is updated with, four lanes at a time: position with
    // lifetime (which stays), velocity with age.
    struct Particle {
        glm::vec3 position{0.0f};
        float lifetime = 1.0f;
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float size = 0.1f;
    };
    // On the object heap, with the systems, so that a crowd's splashes read their particles from
    // the same few large pages as the rest of them.
    using Particles = std::vector<Particle, ObjectHeap::Allocator<Particle>>;
    enum class Shape {
        Point,   // from the object's position, in random directions
        Sphere,  // from inside a sphere of shapeRadius, outward
        Cone     // around the object's +Y, within coneAngle
    };
    enum class StopAction {
        None,
        Deactivate,   // the object is deactivated once the last particle died
        ReturnToPool  // the object goes back to the pool once the last particle died
    };

private:
    // What every Update reads comes first, together in the line after the component's own, so
    // that a crowd of systems costs few cache lines each.
    alignas(64) Particles particles;
    bool isPlaying = false;
    bool wasAlive = false;
    // Whether unseenBatches holds any, kept here so that a system that has none (every one in a
    // scene that presents) does not read the line that list lies in.
    bool hasUnseen = false;

public:
    bool isLooping = true;
    bool playOnEnable = true;

private:
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;

public:
    float emissionRate = 10.0f;  // particles per second while emitting
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;  // velocity lost per second, as a fraction
    StopAction stopAction = StopAction::None;
    // In the next line: only a system that is still emitting reads it.
    float duration = 1.0f;  // seconds of emission in one cycle

    int burstCount = 0;  // emitted at once each time it starts playing
    float startLifetime = 1.0f;
    glm::vec2 startSpeed{1.0f, 2.0f};  // min, max
    glm::vec2 startSize{0.1f, 0.2f};   // min, max
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a life
    float endSizeFactor = 1.0f;                  // size at the end of a life, times the start
    Shape shape = Shape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees from +Y
    int maxParticles = 256;
    // Drawn as streaks along their velocity instead of discs (speed lines).
    bool isStretched = false;

    void Play();
    // Stops emitting; living particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    bool IsPlaying() const { return isPlaying; }
    // Emits count particles now, playing or not.
    void Burst(int count);
    void Clear();
    // Emitting, or particles still alive.
    bool IsAlive() const { return isPlaying || !particles.empty() || hasUnseen; }

    // The particles as drawn; those emitted while the scene presented nothing are not among them.
    const Particles& GetParticles() const { return particles; }
    // Particles alive, drawn or not.
    std::size_t CountAlive() const;
    // Restarts this system's private random stream (each enabling picks a new one): two systems
    // seeded alike and set up alike emit alike.
    void SeedStream(std::uint32_t seed) { randomState = seed | 1u; }
    // Colour and size of a particle at its age, as drawn.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PrefetchForPass() const override;

    // The enabled systems, in the order they were enabled (the order they are drawn in).
    static const std::vector<ParticleSystem*>& GetActive();
    // Each enabling takes the next of a sequence of seeds; a new engine starts it again, so that a
    // game plays the same effects whatever ran before it in the process.
    static void RestartSeeds();

private:
    // One particle from the object at this world pose.
    void Emit(const glm::quat& rotation, const glm::vec3& origin);
    // Particles that nobody will see: the same draws from the stream as Emit makes for each, but
    // only their lifetimes are kept.
    void EmitUnseen(int count);
    bool IsFull() const;
    // Ages the unseen particles by dt and drops the batches whose particles have all died.
    void AgeUnseen(float dt);
    void ClearUnseen();
    float NextRandom();     // [0, 1), a private stream so effects never shift the game's random
    static void Compact();  // sweeps away the slots of systems that left

    // Particles emitted between two Updates share every step of their age, so unseen ones are kept
    // as batches: one age (as the Update pass would have summed it for each) over their
    // lifetimes, a range of unseenLifetimes.
    struct UnseenBatch {
        float age = 0.0f;
        float longest = 0.0f;  // not a number when one of them never dies
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        bool hasAged = false;  // an Update has aged it (until then every one of them is alive)
    };
    std::vector<UnseenBatch> unseenBatches;
    std::vector<float> unseenLifetimes;
    std::size_t unseenStored = 0;  // lifetimes of the live batches: at least as many as are alive

    std::uint32_t randomState = 0x9e3779b9u;
    std::size_t slot = 0;  // place in active while enabled
    // Systems that left have an empty slot here until the next sweep.
    static std::vector<ParticleSystem*> active;
    static std::size_t leftSlots;
};
