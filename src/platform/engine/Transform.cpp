#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) {
        return;
    }
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    const bool wasActive = gameObject->IsActiveInHierarchy();
    if (parent != nullptr) {
        std::erase(parent->children, this);
    }
    parent = newParent;
    if (parent != nullptr) {
        parent->children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->GetLossyScale() : glm::vec3(1.0f);
        localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    gameObject->HierarchyActivationChanged(wasActive);
}

namespace {
// Shared by every transform, so that a version names one matrix of one transform.
std::uint64_t lastWorldVersion = 0;
}  // namespace

const glm::mat4& Transform::LocalToWorld() const {
    const glm::mat4* parentMatrix = parent != nullptr ? &parent->LocalToWorld() : nullptr;
    const std::uint64_t parentVersion = parent != nullptr ? parent->cache.version : 0;
    // Bit for bit: the matrix is reused exactly when recomputing it would give the same bits.
    const bool isSame = cache.version != 0 && cache.parent == parent &&
                        cache.parentVersion == parentVersion &&
                        std::memcmp(&cache.pose.position, &localPosition, sizeof(glm::vec3)) == 0 &&
                        std::memcmp(&cache.pose.rotation, &localRotation, sizeof(glm::quat)) == 0 &&
                        std::memcmp(&cache.pose.scale, &localScale, sizeof(glm::vec3)) == 0;
    if (isSame) {
        return cache.matrix;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                            glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    cache.matrix = parentMatrix != nullptr ? *parentMatrix * local : local;
    cache.pose.position = localPosition;
    cache.pose.rotation = localRotation;
    cache.pose.scale = localScale;
    cache.parent = parent;
    cache.parentVersion = parentVersion;
    cache.version = ++lastWorldVersion;
    return cache.matrix;
}

std::uint64_t Transform::WorldVersion() const {
    LocalToWorld();
    return cache.version;
}

const glm::mat4& Transform::WorldToLocal() const {
    LocalToWorld();
    if (cache.inverseVersion != cache.version) {
        cache.inverse = glm::inverse(cache.matrix);
        cache.inverseVersion = cache.version;
    }
    return cache.inverse;
}

glm::vec3 Transform::GetPosition() const {
    if (parent == nullptr) {
        return localPosition;
    }
    return glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    if (parent == nullptr) {
        localPosition = worldPosition;
        return;
    }
    localPosition = glm::vec3(parent->WorldToLocal() * glm::vec4(worldPosition, 1.0f));
}

glm::quat Transform::GetRotation() const {
    return parent != nullptr ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    localRotation =
        parent != nullptr ? glm::inverse(parent->GetRotation()) * worldRotation : worldRotation;
}

glm::vec3 Transform::GetLossyScale() const {
    return parent != nullptr ? parent->GetLossyScale() * localScale : localScale;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Yaw about Y, then pitch about X, then roll about Z.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] is row 1 of column 2.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

glm::vec3 Transform::GetEulerAngles() const {
    return QuatToEuler(GetRotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}

Transform* Transform::Find(const char* name) const {
    for (Transform* child : children) {
        if (std::strcmp(child->gameObject->name.c_str(), name) == 0) {
            return child;
        }
        if (Transform* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}
