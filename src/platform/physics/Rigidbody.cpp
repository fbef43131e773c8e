/*
 * Collects forces between physics steps and ties the body's membership in the world to its being
 * enabled. AddForce only sums into two pending totals, kept apart because one still has to be
 * scaled by the step's length while the other is a finished change of velocity.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) {
        return;
    }
    hasPending = true;
    // A mass of 4 turns a force of 8 into 2; a mass of 0 leaves it at 8.
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force / m;
            break;
        case ForceMode::Acceleration:
            pendingForce += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* current = PhysicsWorld::GetCurrent()) {
        current->Register(*this);
    }
}

void Rigidbody::OnDisable() {
    if (world != nullptr) {
        world->Unregister(*this);
    }
    // A pooled object must not carry its last fall into its next life.
    velocity = glm::vec3(0.0f);
    pendingForce = glm::vec3(0.0f);
    pendingVelocityChange = glm::vec3(0.0f);
    hasPending = false;
    isGrounded = false;
}
