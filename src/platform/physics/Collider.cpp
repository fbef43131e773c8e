#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

Collider::WorldShape Collider::GetWorldShape() const {
    return UpdateWorldShape();
}

const Collider::WorldShape& Collider::WorkOutWorldShape(std::uint64_t worldVersion) const {
    // Walks the chain applying each level's scale, rotation and translation to the centre: the same
    // as the world matrix on a point, in the arithmetic physics has always used. Spheres need no
    // orientation.
    const bool isBox = shape == ColliderShape::Box;
    glm::vec3 point = center;
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 scale(1.0f);
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->GetParent()) {
        point = t->localPosition + t->localRotation * (t->localScale * point);
        if (isBox) {
            rotation = t->localRotation * rotation;
        }
        scale = t->localScale * scale;
    }
    // Written in place, every field: a droplet works out a new shape at every step, and a shape
    // built aside and then copied in cost as much again as the walk of a root.
    const glm::vec3 absScale = glm::abs(scale);
    WorldShape& world = shapeCache.world;
    world.center = point;
    if (isBox) {
        world.rotation = rotation;
        world.halfExtents = 0.5f * glm::abs(size) * absScale;
        world.radius = 0.0f;
    } else {
        world.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        world.halfExtents = glm::vec3(0.0f);
        world.radius = std::abs(radius) * std::max(absScale.x, std::max(absScale.y, absScale.z));
    }
    ++shapeCache.serial;
    if (shapeCache.isMoving) {
        return shapeCache.world;  // what it was worked out from is never compared again
    }
    // Found moved since a shape it had: from now on it is taken for one that keeps moving.
    shapeCache.isMoving = shapeCache.worldVersion != 0 && shapeCache.worldVersion != worldVersion;
    shapeCache.worldVersion = worldVersion;
    shapeCache.shape = shape;
    shapeCache.center = center;
    shapeCache.size = size;
    shapeCache.radius = radius;
    return shapeCache.world;
}

void Collider::OnEnable() {
    if (PhysicsWorld* current = PhysicsWorld::GetCurrent()) {
        current->Register(*this);
    }
}

void Collider::OnDisable() {
    if (world != nullptr) {
        world->Unregister(*this);
    }
}
