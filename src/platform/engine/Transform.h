// Position, rotation and scale of a scene object, relative to its parent. The world matrix is
// kept until the local pose, or a parent's, changes: it is checked, not recomputed, on each read.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

class GameObject;

// Starts a cache line, so that what every frame reads of a transform (its local pose, its parent
// and whether its kept matrix still holds) takes two lines, not three, of a crowd of thousands.
class alignas(64) Transform {
public:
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

public:
    GameObject& GetGameObject() const { return *gameObject; }
    Transform* GetParent() const { return parent; }
    const std::vector<Transform*>& GetChildren() const { return children; }

    // Re-parents; with worldPositionStays the object keeps its place in the world.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // The world matrix, recomputed only when this pose or a parent's differs from the one it was
    // made from; the reference holds until it is read again after a change.
    const glm::mat4& LocalToWorld() const;
    // Changes whenever the world matrix is recomputed; never the same for two different ones.
    std::uint64_t WorldVersion() const;
    // The world version if the kept world matrix is still the one the poses up the chain give,
    // else 0; unlike WorldVersion it never recomputes anything, so a moving object's reader pays
    // only for the comparison.
    std::uint64_t CurrentWorldVersion() const;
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
    std::vector<Transform*> children;
    // The matrices made from the kept pose: the local one (a child of something that moves keeps
    // it and only multiplies it by the parent's new matrix), the world one, and its inverse once
    // asked for.
    mutable glm::mat4 localMatrix{1.0f};
    mutable glm::mat4 worldMatrix{1.0f};
    mutable std::uint64_t inverseVersion = 0;  // the version `inverseMatrix` was made from; 0: none
    mutable glm::mat4 inverseMatrix{1.0f};
};
