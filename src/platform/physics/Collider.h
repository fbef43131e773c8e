// A sphere or box volume on a scene object, for trigger volumes, the bodies that enter them, and
// tap ray tests. Its tag is its object's tag. Boxes follow their object's rotation.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box };

class Collider : public Component {
public:
    bool isTrigger = false;
    ColliderShape shape = ColliderShape::Sphere;
    glm::vec3 center{0.0f};  // local to the object
    float radius = 0.5f;     // sphere, scaled by the largest axis of the object's world scale
    glm::vec3 size{1.0f};    // box edge lengths, scaled by the object's world scale
    // The smallest size on screen a tap on this object may aim at, in units of the 1080-wide
    // reference canvas (a small moving target a finger must catch); 0 takes only direct hits.
    float touchTargetSize = 0.0f;

    // The rigid body on this object or the nearest ancestor that has one, or null.
    Rigidbody* GetAttachedRigidbody() const;

    // The shape in the world, kept until this collider's settings or a pose up its chain change.
    struct WorldShape {
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 halfExtents{0.0f};  // box
        float radius = 0.0f;          // sphere
    };
    WorldShape GetWorldShape() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    int slot = -1;

    // The world shape as GetWorldShape gives it, kept in place; the cache's serial tells whether it
    // was worked out again since a reader last looked.
    const WorldShape& UpdateWorldShape() const;

    // The last world shape and what it was worked out from: the object's world version (which
    // names the poses up the chain) and the collider's own settings, compared bit for bit.
    struct ShapeCache {
        std::uint64_t worldVersion = 0;  // 0: none yet, or worked out while the matrix was stale
        bool isMoving = false;           // moved since a kept shape: its matrix is not forced
        ColliderShape shape = ColliderShape::Sphere;
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};
        float radius = 0.0f;
        std::uint32_t serial = 0;  // counts the shapes worked out: 0 before the first
        WorldShape world;
    };
    mutable ShapeCache shapeCache;
};
