// Position, rotation and scale of a scene object, relative to its parent. The world matrix is
// kept until the local pose, or a parent's, changes: it is checked, not recomputed, on each read.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/BitCompare.h"
#include "platform/engine/ObjectHeap.h"

class GameObject;

// Starts a cache line, so that what every frame reads of a transform (its local pose, its parent
// and whether its kept matrix still holds) takes two lines, not three, of a crowd of thousands.
class alignas(64) Transform {
public:
    // On the object heap, beside the objects (see ObjectHeap).
    using ChildList = std::vector<Transform*, ObjectHeap::Allocator<Transform*>>;

    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The first line: the local pose, the parent, and the kept matrix's version and parent.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

private:
    Transform* parent = nullptr;
    // What a read compares before it reuses the kept matrix (the matrices themselves follow
    // further on): its version, the parent and parent's version it was made under, and the pose.
    struct Kept {
        std::uint64_t version = 0;  // 0: not made yet
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    mutable Kept kept;

    // Nonzero unless the transform's local pose is the kept one bit for bit, so that a change from
    // 0 to -0 counts, and NaN equals itself: compared as blocks, with one branch, as this runs on
    // every read of every world matrix. Both poses are declared in the same order.
    static std::uint64_t PoseDifference(const Kept& k, const Transform& t) {
        static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::quat) == 16 &&
                      alignof(glm::vec3) == 4 && alignof(glm::quat) == 4);
        return BytesDifference<40>(&k.position, &t.localPosition);
    }

public:
    GameObject& GetGameObject() const { return *gameObject; }
    Transform* GetParent() const { return parent; }
    const ChildList& GetChildren() const { return children; }

    // Re-parents; with worldPositionStays the object keeps its place in the world.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // The world matrix, recomputed only when this pose or a parent's differs from the one it was
    // made from; the reference holds until it is read again after a change.
    const glm::mat4& LocalToWorld() const;
    // Changes whenever the world matrix is recomputed; never the same for two different ones.
    std::uint64_t WorldVersion() const;
    // The world version if the kept world matrix is still the one the poses up the chain give,
    // else 0; unlike WorldVersion it never recomputes anything, so a moving object's reader pays
    // only for the comparison. Inline: physics asks it of every still trigger at every step.
    // `current` may name a transform found current by this very test since the last change to
    // any pose or matrix, or be null: the walk stops there, as all from it up were just checked.
    std::uint64_t CurrentWorldVersion(const Transform* current = nullptr) const {
        // Up the chain in one loop: each level must still have the pose and the parent its kept
        // matrix was made from, and have been made under the version its parent keeps now. A
        // kept parent version is never 0 (a parent's made matrix has a version), so a parent
        // whose own matrix does not hold can never match it, as when each level asked its parent
        // in turn.
        for (const Transform* t = this; t != current && t != nullptr; t = t->parent) {
            const Kept& k = t->kept;
            if (k.version == 0 || k.parent != t->parent ||
                (t->parent != nullptr && t->parent->kept.version != k.parentVersion) ||
                PoseDifference(k, *t) != 0) {
                return 0;  // a pose up the chain changed, or a matrix was never made
            }
        }
        return kept.version;
    }
    // The inverse of the world matrix, kept like it until the world matrix changes.
    const glm::mat4& WorldToLocal() const;
    // A point in this object's own space, in the world: LocalToWorld() * (point, 1), worked out
    // inline with glm's own arithmetic, so the same bits.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    // On a root these are the local pose itself, worked out inline: droplets read and place
    // their own every frame.
    glm::vec3 GetPosition() const {
        return parent == nullptr ? localPosition : PositionUnderParent();
    }
    void SetPosition(const glm::vec3& worldPosition) {
        if (parent == nullptr) {
            localPosition = worldPosition;
        } else {
            PlaceUnderParent(worldPosition);
        }
    }
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& worldRotation) {
        if (parent == nullptr) {
            localRotation = worldRotation;
        } else {
            TurnUnderParent(worldRotation);
        }
    }
    glm::vec3 GetLossyScale() const;
    // Euler angles in degrees, applied in Z, X, Y order (roll, pitch, yaw).
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

    glm::vec3 Forward() const;  // +Z of the object
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    // Finds a descendant by name, depth first.
    Transform* Find(const char* name) const;

private:
    friend class GameObject;
    friend class Scene;

    // GetPosition, SetPosition and SetRotation with a parent.
    glm::vec3 PositionUnderParent() const;
    void PlaceUnderParent(const glm::vec3& worldPosition);
    void TurnUnderParent(const glm::quat& worldRotation);

    GameObject* gameObject;
    ChildList children;
    // The matrices made from the kept pose: the local one (a child of something that moves keeps
    // it and only multiplies it by the parent's new matrix), the world one, and its inverse once
    // asked for.
    mutable glm::mat4 localMatrix{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable std::uint64_t inverseVersion = 0;  // the version `inverseMatrix` was made from; 0: none
    mutable glm::mat4 inverseMatrix{1.0f};
};
