// A sphere or box volume on a scene object, for trigger volumes, the bodies that enter them, and
// tap ray tests. Its tag is its object's tag. Boxes follow their object's rotation.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/BitCompare.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box };

class Collider : public Component {
public:
    // What a physics step reads of a collider that keeps moving (its settings, then the shape it
    // works out) starts a cache line and fills two, so that a crowd's colliders cost those and
    // the component's first line each.
    alignas(64) bool isTrigger = false;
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
    // was worked out again since a reader last looked. The test of the kept one is inline: physics
    // makes it for every still trigger at every step.
    // `current` is as for Transform::CurrentWorldVersion, for a reader that asks many colliders
    // in a row while nothing moves (physics, of its triggers, most of them under one parent): a
    // chain found current names this collider's parent there for the next one, and one found
    // stale clears it. A collider that keeps moving walks without asking and leaves it.
    [[gnu::always_inline]] const WorldShape& UpdateWorldShape(
        const Transform** current = nullptr) const {
        // The same world version means the same poses, bit for bit, all the way up: the walk
        // would give the same bits again. A collider that stands still has its object's world
        // matrix made once, so that later reads only compare; one that keeps moving (a droplet on
        // its path) is not made to build a matrix it would throw away at its next step, and walks
        // instead. A collider that keeps moving has no kept shape worth comparing with: it walks
        // at once.
        std::uint64_t worldVersion = 0;
        if (!shapeCache.isMoving) {
            worldVersion =
                GetTransform().CurrentWorldVersion(current != nullptr ? *current : nullptr);
            if (current != nullptr) {
                *current = worldVersion != 0 ? GetTransform().GetParent() : nullptr;
            }
            if (worldVersion == 0) {
                worldVersion = GetTransform().WorldVersion();
            }
        }
        if (worldVersion != 0 && shapeCache.worldVersion == worldVersion && HasKeptSettings()) {
            return shapeCache.world;
        }
        return WorkOutWorldShape(worldVersion);
    }
    // Walks the chain for a new world shape and keeps it, with the world version it was seen at.
    const WorldShape& WorkOutWorldShape(std::uint64_t worldVersion) const;

    // Whether the settings are the ones the kept shape was worked out from, bit for bit. They lie
    // in a row from the shape to the size, in the collider and in the cache alike (declared so):
    // where the processor compares blocks of 16 bytes, that is two blocks.
    [[gnu::always_inline]] bool HasKeptSettings() const {
        static_assert(sizeof(ColliderShape) == 4 && sizeof(glm::vec3) == 12 &&
                      alignof(glm::vec3) == 4);
        return BytesDifference<32>(&shape, &shapeCache.shape) == 0;
    }

    // The last world shape and what it was worked out from: the object's world version (which
    // names the poses up the chain) and the collider's own settings, compared bit for bit. What
    // a moving collider reads and writes at every step comes first.
    struct ShapeCache {
        bool isMoving = false;     // moved since a kept shape: its matrix is not forced
        std::uint32_t serial = 0;  // counts the shapes worked out: 0 before the first
        WorldShape world;
        std::uint64_t worldVersion = 0;  // 0: none yet, or worked out while the matrix was stale
        // In the order of the collider's own settings, which HasKeptSettings compares as a row.
        ColliderShape shape = ColliderShape::Sphere;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        glm::vec3 size{0.0f};
    };
    mutable ShapeCache shapeCache;
};
