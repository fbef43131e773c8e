// A body moved by the physics world: under gravity and forces, or kinematic (moved by the game
// through its transform). Its colliders, and those of its children, enter trigger volumes.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class PhysicsWorld;

enum class ForceMode {
    Force,           // velocity += F / mass * fixedStep: a force acting for one physics step
    Impulse,         // velocity += F / mass
    VelocityChange,  // velocity += F
    Acceleration     // velocity += F * fixedStep
};

class Rigidbody : public Component {
public:
    // Starts a cache line, which the flags and the link to the world below share.
    alignas(64) bool isKinematic = false;
    bool useGravity = true;

private:
    // Next to isKinematic, so that a physics step over a kinematic body reads one cache line.
    bool isGrounded = false;
    bool hasPending = false;  // a force was added since the pending ones were last cleared
    PhysicsWorld* world = nullptr;

public:
    glm::vec3 velocity{0.0f};
    float mass = 1.0f;  // a mass of 0 or less counts as 1

    // Applied at the next physics step. Kinematic bodies ignore forces.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Lying on the world's ground since the last step.
    bool IsGrounded() const { return isGrounded; }

    // Disabling (returning to the pool) stops the body: velocity and pending forces are cleared.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 pendingForce{0.0f};           // Force and Acceleration, per step, already divided
    glm::vec3 pendingVelocityChange{0.0f};  // Impulse and VelocityChange
    int slot = -1;
    int colliderLinks = 0;  // collider slots of the world that name this body
};
