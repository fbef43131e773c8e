#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefetch.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"

std::vector<ParticleSystem*> ParticleSystem::active;
std::size_t ParticleSystem::leftSlots = 0;

namespace {
constexpr std::uint32_t FirstSeed = 0x2545f491u;
std::uint32_t seedCounter = FirstSeed;

// Four floats that the compiler keeps in one vector register where the target has them (a vector
// extension of GCC and clang, emscripten's too; without SIMD it is four scalar operations).
using Lanes = float __attribute__((vector_size(16)));

Lanes LoadLanes(const float* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void StoreLanes(float* to, Lanes lanes) {
    std::memcpy(to, &lanes, sizeof lanes);
}

using Particle = ParticleSystem::Particle;
static_assert(offsetof(Particle, lifetime) == offsetof(Particle, position) + 3 * sizeof(float));
static_assert(offsetof(Particle, age) == offsetof(Particle, velocity) + 3 * sizeof(float));

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void ParticleSystem::Play() {
    SetUpdateAsleep(false);
    isPlaying = true;
    cycleTime = 0.0f;
    emitDebt = 0.0f;
    if (burstCount > 0) {
        Burst(burstCount);
    }
}

void ParticleSystem::Stop(bool clear) {
    isPlaying = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    particles.clear();
    ClearUnseen();
}

void ParticleSystem::Burst(int count) {
    if (count <= 0) {
        return;
    }
    if (!GetScene().IsPresenting()) {
        EmitUnseen(count);
        return;
    }
    // The object's pose is read once for the whole burst: it cannot move meanwhile.
    const Transform& t = GetTransform();
    const glm::quat rotation = t.GetRotation();
    const glm::vec3 origin = t.GetPosition();
    for (int i = 0; i < count; ++i) {
        Emit(rotation, origin);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.size * (1.0f + (endSizeFactor - 1.0f) * t);
}

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and private to this system.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return static_cast<float>(randomState >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(const glm::quat& rotation, const glm::vec3& origin) {
    if (IsFull()) {
        return;
    }
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    glm::vec3 offset{0.0f};
    if (shape == Shape::Cone) {
        const float angle = glm::radians(coneAngle) * std::sqrt(NextRandom());
        const float turn = NextRandom() * 6.2831853f;
        direction = {std::sin(angle) * std::cos(turn), std::cos(angle),
                     std::sin(angle) * std::sin(turn)};
        offset = glm::vec3(std::cos(turn), 0.0f, std::sin(turn)) * (shapeRadius * NextRandom());
    } else {
        const float z = NextRandom() * 2.0f - 1.0f;
        const float turn = NextRandom() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {r * std::cos(turn), z, r * std::sin(turn)};
        if (shape == Shape::Sphere) {
            offset = direction * (shapeRadius * std::cbrt(NextRandom()));
        }
    }
    Particle p;
    p.position = origin + rotation * offset;
    const float speed = startSpeed.x + (startSpeed.y - startSpeed.x) * NextRandom();
    p.velocity = rotation * direction * speed;
    p.lifetime = startLifetime * (0.8f + 0.4f * NextRandom());
    p.size = startSize.x + (startSize.y - startSize.x) * NextRandom();
    particles.push_back(p);
    SetUpdateAsleep(false);
}

bool ParticleSystem::IsFull() const {
    // What is stored bounds what is alive: most of the time that settles it without a count.
    if (static_cast<long long>(particles.size() + unseenStored) < maxParticles) {
        return false;
    }
    return static_cast<long long>(CountAlive()) >= maxParticles;
}

std::size_t ParticleSystem::CountAlive() const {
    std::size_t alive = particles.size();
    for (const UnseenBatch& batch : unseenBatches) {
        if (!batch.hasAged) {
            alive += batch.end - batch.first;
            continue;
        }
        for (std::uint32_t i = batch.first; i < batch.end; ++i) {
            alive += batch.age >= unseenLifetimes[i] ? 0 : 1;
        }
    }
    return alive;
}

void ParticleSystem::EmitUnseen(int count) {
    // With room for all of them below the cap, none is turned away: the cap is not looked at again.
    const bool hasRoom =
        static_cast<long long>(particles.size() + unseenStored) + count <= maxParticles;
    // Emit's draws in Emit's order: the direction and offset (two for a point, three otherwise),
    // the speed, the lifetime, the size.
    const int shapeDraws = shape == Shape::Point ? 2 : 3;
    bool hasEmitted = false;
    for (int n = 0; n < count; ++n) {
        if (!hasRoom && IsFull()) {
            continue;
        }
        for (int i = 0; i < shapeDraws + 1; ++i) {
            NextRandom();
        }
        const float lifetime = startLifetime * (0.8f + 0.4f * NextRandom());
        NextRandom();
        if (unseenBatches.empty() || unseenBatches.back().hasAged) {
            const auto at = static_cast<std::uint32_t>(unseenLifetimes.size());
            unseenBatches.push_back({0.0f, lifetime, at, at, false});
            hasUnseen = true;
        }
        UnseenBatch& batch = unseenBatches.back();
        if (!std::isnan(batch.longest) && !(lifetime <= batch.longest)) {
            batch.longest = lifetime;
        }
        unseenLifetimes.push_back(lifetime);
        ++batch.end;
        ++unseenStored;
        hasEmitted = true;
    }
    if (hasEmitted) {
        SetUpdateAsleep(false);
    }
}

[[gnu::always_inline]] inline void ParticleSystem::AgeUnseen(float dt) {
    if (!hasUnseen) {
        return;
    }
    // The same sum as the Update pass makes of each particle's age; a particle dies once its age
    // reaches its lifetime, so a batch ends with its longest.
    UnseenBatch* const batches = unseenBatches.data();
    const std::size_t held = unseenBatches.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < held; ++i) {
        UnseenBatch& batch = batches[i];
        batch.age = batch.age + dt;
        batch.hasAged = true;
        if (batch.age >= batch.longest) {
            unseenStored -= batch.end - batch.first;
            continue;
        }
        if (kept != i) {
            batches[kept] = batch;
        }
        ++kept;
    }
    if (kept != held) {
        unseenBatches.resize(kept);
    }
    if (kept == 0) {
        hasUnseen = false;
        unseenLifetimes.clear();
        return;
    }
    // The lifetimes of ended batches are dropped once they make up half of the store.
    if (unseenLifetimes.size() >= 2 * unseenStored + 64) {
        std::uint32_t to = 0;
        for (UnseenBatch& batch : unseenBatches) {
            const std::uint32_t count = batch.end - batch.first;
            std::copy(unseenLifetimes.begin() + batch.first, unseenLifetimes.begin() + batch.end,
                      unseenLifetimes.begin() + to);
            batch.first = to;
            batch.end = to + count;
            to += count;
        }
        unseenLifetimes.resize(to);
    }
}

void ParticleSystem::ClearUnseen() {
    unseenBatches.clear();
    hasUnseen = false;
    unseenLifetimes.clear();
    unseenStored = 0;
}

void ParticleSystem::OnEnable() {
    slot = active.size();
    active.push_back(this);
    randomState = (seedCounter += 0x6d2b79f5u) | 1u;
    Clear();
    isPlaying = false;
    wasAlive = false;
    if (playOnEnable) {
        Play();
    } else {
        SetUpdateAsleep(true);
    }
}

void ParticleSystem::OnDisable() {
    if (slot < active.size() && active[slot] == this) {
        // A splash leaves on every landing: its slot is emptied now and swept away later, so
        // leaving costs the same however many are out, and the others keep their order.
        active[slot] = nullptr;
        ++leftSlots;
        if (leftSlots * 2 >= active.size()) {
            Compact();
        }
    } else {
        std::erase(active, this);
    }
    isPlaying = false;
    Clear();
}

void ParticleSystem::PrefetchForPass() const {
    // The particles' lines, up to sixteen: a splash's 26 drops fill fifteen, and a crowd's splashes
    // are too many for the hardware to have streamed in the rest of them in time. The transform
    // only matters to a system that emits.
    constexpr std::size_t LinesAsked = 16;
    const char* const first = reinterpret_cast<const char*>(particles.data());
    const std::size_t bytes = std::min(particles.size() * sizeof(Particle), LinesAsked * 64);
    for (std::size_t offset = 0; offset < bytes; offset += 64) {
        Prefetch(first + offset);
    }
    if (hasUnseen) {
        Prefetch(unseenBatches.data());
    }
    if (isPlaying) {
        Component::PrefetchForPass();
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    if (!isPlaying && particles.empty() && !hasUnseen) {
        if (wasAlive) {
            wasAlive = false;
            if (stopAction == StopAction::Deactivate) {
                GetGameObject().SetActive(false);
            } else if (stopAction == StopAction::ReturnToPool) {
                ObjectPool::Get().Despawn(GetGameObject());
            }
        }
        // Nothing to do until it is played or emits again (a stop action may have replayed it).
        if (!IsAlive()) {
            SetUpdateAsleep(true);
        }
        return;
    }
    wasAlive = true;
    // One pass: each particle moves, and the ones still alive close up in order.
    // Four lanes at once, the same operations as on the vectors: the velocity and age as
    // (v + (fall, dt)) * (keep, 1), then the position and lifetime as (x, life) + (v, age) * (dt,
    // 0), which leaves the lifetime as it was. The ones still alive close up in order.
    if (!particles.empty()) {
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        const glm::vec3 fall = gravity * dt;
        const Lanes fallAndTick{fall.x, fall.y, fall.z, dt};
        const Lanes keepAndOne{keep, keep, keep, 1.0f};
        const Lanes stepAndNone{dt, dt, dt, 0.0f};
        Particle* const data = particles.data();
        const std::size_t count = particles.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Particle& p = data[i];
            const Lanes motion = (LoadLanes(&p.velocity.x) + fallAndTick) * keepAndOne;
            const Lanes place = LoadLanes(&p.position.x) + motion * stepAndNone;
            StoreLanes(&p.velocity.x, motion);
            StoreLanes(&p.position.x, place);
            if (!(p.age >= p.lifetime)) {
                if (kept != i) {
                    data[kept] = p;
                }
                ++kept;
            }
        }
        particles.resize(kept);
    }
    AgeUnseen(dt);
    if (!isPlaying) {
        return;
    }
    cycleTime += dt;
    emitDebt += emissionRate * dt;
    if (emitDebt >= 1.0f && !GetScene().IsPresenting()) {
        int due = 0;
        while (emitDebt >= 1.0f) {
            emitDebt -= 1.0f;
            ++due;
        }
        EmitUnseen(due);
    } else if (emitDebt >= 1.0f) {
        const Transform& t = GetTransform();
        const glm::quat rotation = t.GetRotation();
        const glm::vec3 origin = t.GetPosition();
        while (emitDebt >= 1.0f) {
            emitDebt -= 1.0f;
            Emit(rotation, origin);
        }
    }
    if (cycleTime >= duration) {
        if (isLooping) {
            cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
        } else {
            isPlaying = false;
        }
    }
}

void ParticleSystem::Compact() {
    std::erase(active, nullptr);
    leftSlots = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
        active[i]->slot = i;
    }
}

void ParticleSystem::RestartSeeds() {
    seedCounter = FirstSeed;
}

const std::vector<ParticleSystem*>& ParticleSystem::GetActive() {
    if (leftSlots > 0) {
        Compact();
    }
    return active;
}
