/*
 * Runs a pooled pickup through two phases on one timer: physics carries it after a random push,
 * then the script takes over and moves it to a point fixed in the camera's view. Reaching that
 * point plays the sound, adds the money and returns the object to the pool, so enabling has to
 * reset what the last flight changed.
 */
#include "droplets/Cash.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "gameplay/GameplayManager.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"

namespace {

// An orientation drawn uniformly over all rotations (three uniform numbers mapped onto the unit
// quaternions), so that the pickups' forward directions cover the sphere evenly.
glm::quat UniformRandomRotation() {
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    const float u1 = Random::Value();
    const float u2 = Random::Value();
    const float u3 = Random::Value();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(glm::quat(b * std::cos(twoPi * u3), a * std::sin(twoPi * u2),
                                    a * std::cos(twoPi * u2), b * std::sin(twoPi * u3)));
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The zero test also guards the division below. Otherwise the step is scaled: 4 units away
    // with a maxStep of 1 moves a quarter of the way.
    if (distance <= maxStep || distance == 0.0f) {
        return to;
    }
    return from + delta * (maxStep / distance);
}

}  // namespace

void Cash::OnEnable() {
    timer = 0.0f;
    GetTransform().SetRotation(UniformRandomRotation());
    gm = GameplayManager::Instance;
    if (rb == nullptr) {
        rb = GetGameObject().GetComponent<Rigidbody>();
    }
    if (rb != nullptr) {
        // The previous flight left the body kinematic, and a kinematic body would ignore the push.
        rb->isKinematic = false;
        const int r = Random::Range(100, 250);
        rb->AddForce(GetTransform().Forward() * (static_cast<float>(r) * 3.0f), ForceMode::Force);
    }
}

void Cash::Update() {
    const float dt = Time::deltaTime;
    timer += dt;
    if (timer < FreeFallSeconds) {
        return;
    }
    if (rb != nullptr) {
        // Stops gravity and leftover velocity from fighting the positions set below.
        rb->isKinematic = true;
    }
    if (gm == nullptr || gm->mainCam == nullptr) {
        return;
    }
    // Worked out anew each frame, so the target follows a moving camera.
    const glm::vec3 counter =
        gm->mainCam->ViewportToWorldPoint({CounterViewportX, CounterViewportY, CounterDepth});
    const glm::vec3 position = MoveTowards(GetTransform().GetPosition(), counter, suckSpeed * dt);
    GetTransform().SetPosition(position);
    // Pays within 1 unit, so at the default speed a pickup 6 units away needs about five seconds.
    if (glm::length(counter - position) < PayDistance) {
        AudioManager::Get().PlaySoundGroup("GoldSounds", "MoneyPop");
        gm->AddMoney(gm->CalculateGoldenBoyReward());
        ObjectPool::Get().Despawn(GetGameObject());
    }
}
