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

namespace {
// Bit for bit, as whole words: a library call per field would cost more than the comparison, and
// this runs for every trigger at every physics step.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t BitDifference(const glm::vec3& a, const glm::vec3& b) {
    return (Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z));
}
}  // namespace

Collider::WorldShape Collider::GetWorldShape() const {
    return UpdateWorldShape();
}

const Collider::WorldShape& Collider::UpdateWorldShape() const {
    // The same world version means the same poses, bit for bit, all the way up: the walk below
    // would give the same bits again. A collider that stands still has its object's world matrix
    // made once, so that later reads only compare; one that keeps moving (a droplet on its path)
    // is not made to build a matrix it would throw away at its next step, and walks instead.
    // A collider that keeps moving has no kept shape worth comparing with: it walks at once.
    std::uint64_t worldVersion = 0;
    if (!shapeCache.isMoving) {
        worldVersion = GetTransform().CurrentWorldVersion();
        if (worldVersion == 0) {
            worldVersion = GetTransform().WorldVersion();
        }
    }
    if (worldVersion != 0 && shapeCache.worldVersion == worldVersion && shapeCache.shape == shape &&
        (BitDifference(shapeCache.center, center) | BitDifference(shapeCache.size, size) |
         (Bits(shapeCache.radius) ^ Bits(radius))) == 0) {
        return shapeCache.world;
    }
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
    const glm::vec3 absScale = glm::abs(scale);
    WorldShape world;
    world.center = point;
    if (isBox) {
        world.rotation = rotation;
        world.halfExtents = 0.5f * glm::abs(size) * absScale;
    } else {
        world.radius = std::abs(radius) * std::max(absScale.x, std::max(absScale.y, absScale.z));
    }
    ++shapeCache.serial;
    shapeCache.world = world;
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
