/*
 * Spins and bobs an object by adding an offset to the pose it had at Awake, so errors never build
 * up in the transform. While a motion is on, it overwrites that part of the local pose each frame.
 */
#include "content/stages/PropMotion.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void PropMotion::Awake() {
    restPosition = GetTransform().localPosition;
    restRotation = GetTransform().localRotation;
}

void PropMotion::Update() {
    const float dt = Time::deltaTime;
    Transform& transform = GetTransform();
    if (spinDegreesPerSecond != 0.0f) {
        // Kept within one turn, so a long session loses no precision.
        spinAngle = std::fmod(spinAngle + spinDegreesPerSecond * dt, 360.0f);
        // The axis must not be zero, since normalising it would give NaN.
        transform.localRotation =
            restRotation * glm::angleAxis(glm::radians(spinAngle), glm::normalize(spinAxis));
    }
    if (bobHeight != 0.0f && bobSeconds > 0.0f) {
        // Counted in whole bobs: with bobSeconds 3, a step of 0.03 seconds adds 0.01. The guard
        // above keeps the divisor positive.
        bobTurn = std::fmod(bobTurn + dt / bobSeconds, 1.0f);
        const float wave = std::sin(6.2831853f * (bobTurn + phase));
        transform.localPosition = restPosition + glm::vec3(0.0f, bobHeight * wave, 0.0f);
    }
}
