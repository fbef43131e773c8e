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

// The arithmetic below is glm's, operation for operation and in the same order (no fused
// multiply-add is allowed in this build), so it gives glm's bits; it is written out so that the
// compiler inlines it, and folds the multiplications by one in the identity matrices it starts
// from, which glm's out-of-line vector helpers keep it from doing.

// a * b, as glm's mat4 product: each column a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2] + a3 *
// b[j][3].
inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 result;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            result[j][i] =
                a[0][i] * b[j][0] + a[1][i] * b[j][1] + a[2][i] * b[j][2] + a[3][i] * b[j][3];
        }
    }
    return result;
}

// m * (p, 1), as glm's mat4 * vec4: (m0 * x + m1 * y) + (m2 * z + m3 * 1).
inline glm::vec3 MatrixTimesPoint(const glm::mat4& m, const glm::vec3& p) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        result[i] = (m[0][i] * p.x + m[1][i] * p.y) + (m[2][i] * p.z + m[3][i] * 1.0f);
    }
    return result;
}

// translate(identity, p) * mat4_cast(q) * scale(identity, s), as glm makes each of them.
inline glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat4 identity(1.0f);
    glm::mat4 translation = identity;
    for (int i = 0; i < 4; ++i) {
        translation[3][i] =
            identity[0][i] * p.x + identity[1][i] * p.y + identity[2][i] * p.z + identity[3][i];
    }
    glm::mat4 scale = identity;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) {
            scale[j][i] = identity[j][i] * s[j];
        }
    }
    return Multiply(Multiply(translation, glm::mat4_cast(q)), scale);
}

}  // namespace

const glm::mat4& Transform::LocalToWorld() const {
    const glm::mat4* parentMatrix = parent != nullptr ? &parent->LocalToWorld() : nullptr;
    const std::uint64_t parentVersion = parent != nullptr ? parent->kept.version : 0;
    // Bit for bit: a matrix is reused exactly when recomputing it would give the same bits.
    const bool isSamePose = kept.version != 0 && PoseDifference(kept, *this) == 0;
    if (isSamePose && kept.parent == parent && kept.parentVersion == parentVersion) {
        return worldMatrix;
    }
    if (!isSamePose) {
        localMatrix = LocalMatrix(localPosition, localRotation, localScale);
        kept.position = localPosition;
        kept.rotation = localRotation;
        kept.scale = localScale;
    }
    worldMatrix = parentMatrix != nullptr ? Multiply(*parentMatrix, localMatrix) : localMatrix;
    kept.parent = parent;
    kept.parentVersion = parentVersion;
    kept.version = ++lastWorldVersion;
    return worldMatrix;
}

std::uint64_t Transform::WorldVersion() const {
    LocalToWorld();
    return kept.version;
}

const glm::mat4& Transform::WorldToLocal() const {
    LocalToWorld();
    if (inverseVersion != kept.version) {
        inverseMatrix = glm::inverse(worldMatrix);
        inverseVersion = kept.version;
    }
    return inverseMatrix;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return MatrixTimesPoint(LocalToWorld(), point);
}

glm::vec3 Transform::PositionUnderParent() const {
    return MatrixTimesPoint(parent->LocalToWorld(), localPosition);
}

void Transform::PlaceUnderParent(const glm::vec3& worldPosition) {
    localPosition = MatrixTimesPoint(parent->WorldToLocal(), worldPosition);
}

glm::quat Transform::GetRotation() const {
    return parent != nullptr ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::TurnUnderParent(const glm::quat& worldRotation) {
    localRotation = glm::inverse(parent->GetRotation()) * worldRotation;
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
