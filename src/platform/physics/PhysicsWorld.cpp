#include "platform/physics/PhysicsWorld.h"

#include <stdexcept>

namespace {
PhysicsWorld* current = nullptr;
}

PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld& PhysicsWorld::Get() {
    if (current == nullptr) {
        throw std::logic_error("PhysicsWorld used before the engine made one");
    }
    return *current;
}
PhysicsWorld* PhysicsWorld::GetCurrent() {
    return current;
}
void PhysicsWorld::SetCurrent(PhysicsWorld* world) {
    current = world;
}
void PhysicsWorld::Step(float) {}
void PhysicsWorld::StepOnce() {}
bool PhysicsWorld::Raycast(const Ray&, RaycastHit&, float, bool) const {
    return false;
}
std::size_t PhysicsWorld::BodyCount() const {
    return 0;
}
std::size_t PhysicsWorld::ColliderCount() const {
    return 0;
}
void PhysicsWorld::Register(Rigidbody&) {}
void PhysicsWorld::Unregister(Rigidbody&) {}
void PhysicsWorld::Register(Collider&) {}
void PhysicsWorld::Unregister(Collider&) {}
