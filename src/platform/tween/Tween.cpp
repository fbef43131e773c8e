/*
 * Builds a track for each kind of tween and hands it to the current TweenManager, which owns it
 * from then on. A track knows what to change: Begin captures the start value, Apply writes the
 * blend for a given progress, and Finish writes the target itself. Begin has to come before Apply,
 * or the blend starts from a placeholder. Tracks on objects hold plain pointers into them, so
 * those tweens are started with the object as owner; tweens over caller functions have none.
 */
#include "platform/tween/Tween.h"

#include <memory>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/path/VertexPath.h"
#include "platform/tween/TweenManager.h"

namespace {

// a·(1−t) + b·t rather than a + (b−a)·t: exact at both ends in float arithmetic.
float Mix(float a, float b, float t) {
    // With a = 1e8, b = 1 and t = 1 this gives 1, while a + (b - a) * t gives 0, because b - a
    // rounds to -1e8.
    return a * (1.0f - t) + b * t;
}
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a * (1.0f - t) + b * t;
}
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a * (1.0f - t) + b * t;
}

// Tweens a number through caller functions. The start comes either from a getter, read in Begin,
// or from a fixed value given at construction.
class FloatTrack : public TweenTrack {
public:
    FloatTrack(std::function<float()> readStart, std::function<void(float)> write, float target)
        : getter(std::move(readStart)), setter(std::move(write)), to(target) {}
    FloatTrack(float start, std::function<void(float)> write, float target)
        : setter(std::move(write)), from(start), to(target) {}

    void Begin() override {
        // Without a getter, the start passed to the constructor stands.
        if (getter) {
            from = getter();
        }
    }
    // t is not clamped here, so an overshooting curve carries past the target: from 0 to 10, a t
    // of 1.1 writes 11.
    void Apply(float t) override { setter(Mix(from, to, t)); }
    // Writes the stored target rather than a blend, so the end value does not depend on from or on
    // rounding.
    void Finish() override { setter(to); }

private:
    std::function<float()> getter;
    std::function<void(float)> setter;
    float from = 0.0f;
    float to;
};

class ColorTrack : public TweenTrack {
public:
    ColorTrack(std::function<glm::vec4()> readStart, std::function<void(glm::vec4)> write,
               glm::vec4 target)
        : getter(std::move(readStart)), setter(std::move(write)), to(target) {}

    // Falling back to the target makes a track without a getter hold one colour instead of fading
    // in from transparent black.
    void Begin() override { from = getter ? getter() : to; }
    void Apply(float t) override { setter(Mix(from, to, t)); }
    void Finish() override { setter(to); }

private:
    std::function<glm::vec4()> getter;
    std::function<void(glm::vec4)> setter;
    glm::vec4 from{0.0f};
    glm::vec4 to;
};

// Selects which part of a Transform a VectorTrack reads and writes; a new kind needs a case in
// both Read and Write.
enum class VectorTarget { WorldPosition, LocalPosition, LocalY, WorldY, LocalScale };

// One track for position, height and scale. The height kinds carry whole vectors through the blend
// too, but the x and z of their target are filler that Write drops.
class VectorTrack : public TweenTrack {
public:
    VectorTrack(Transform& target, VectorTarget which, glm::vec3 destination)
        : transform(&target), kind(which), to(destination) {}

    void Begin() override { from = Read(); }
    void Apply(float t) override { Write(Mix(from, to, t)); }
    void Finish() override { Write(to); }

private:
    // Must read in the same space that Write uses for the kind, or the first Apply would make the
    // object jump.
    glm::vec3 Read() const {
        switch (kind) {
            case VectorTarget::WorldPosition:
            case VectorTarget::WorldY:
                return transform->GetPosition();
            case VectorTarget::LocalPosition:
            case VectorTarget::LocalY:
                return transform->localPosition;
            case VectorTarget::LocalScale:
                return transform->localScale;
        }
        return glm::vec3(0.0f);
    }
    // The height kinds write y only, so whatever else moves the object keeps x and z.
    void Write(const glm::vec3& value) {
        switch (kind) {
            case VectorTarget::WorldPosition:
                transform->SetPosition(value);
                break;
            case VectorTarget::LocalPosition:
                transform->localPosition = value;
                break;
            case VectorTarget::LocalY:
                transform->localPosition.y = value.y;
                break;
            case VectorTarget::WorldY: {
                // Read afresh on each write, not taken from Begin: if something moves the object
                // from x 3 to x 5 during the tween, it keeps 5.
                glm::vec3 position = transform->GetPosition();
                position.y = value.y;
                transform->SetPosition(position);
                break;
            }
            case VectorTarget::LocalScale:
                transform->localScale = value;
                break;
        }
    }

    Transform* transform;
    VectorTarget kind;
    glm::vec3 from{0.0f};
    glm::vec3 to;
};

// Turns the local rotation along the shorter arc. From no rotation, a target of 270 degrees about
// one axis turns 90 degrees the other way.
class RotationTrack : public TweenTrack {
public:
    RotationTrack(Transform& target, glm::quat destination)
        : transform(&target), to(glm::normalize(destination)) {}

    void Begin() override { from = transform->localRotation; }
    void Apply(float t) override {
        // Normalising again keeps rounding in slerp from leaving a quaternion that is not of unit
        // length.
        transform->localRotation = glm::normalize(glm::slerp(from, to, t));
    }
    void Finish() override { transform->localRotation = to; }

private:
    Transform* transform;
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat to;
};

class FieldOfViewTrack : public TweenTrack {
public:
    FieldOfViewTrack(Camera& target, float destination) : camera(&target), to(destination) {}

    void Begin() override { from = camera->fieldOfView; }
    void Apply(float t) override { camera->fieldOfView = Mix(from, to, t); }
    void Finish() override { camera->fieldOfView = to; }

private:
    Camera* camera;
    float from = 0.0f;
    float to;
};

// Moves an object along a curve that is built in Begin, since it depends on where the object
// stands at that moment. Until then path is only default-constructed.
class PathTrack : public TweenTrack {
public:
    PathTrack(Transform& target, std::vector<glm::vec3> through, int samples)
        : transform(&target), points(std::move(through)), samplesPerSegment(samples) {}

    void Begin() override {
        // Works on a copy, so points stays as the caller gave it and a start inserted here does
        // not become part of it.
        std::vector<glm::vec3> curve = points;
        const glm::vec3 start = transform->GetPosition();
        // Starting where the object stands, so it does not jump onto the first point.
        constexpr float kSamePoint = 1e-4f;
        // The empty test comes first because front() on an empty vector is undefined. An object at
        // the origin with a first point at x 2 gets the origin inserted; with a first point at x
        // 0.00005 it does not.
        if (curve.empty() || glm::length(curve.front() - start) > kSamePoint) {
            curve.insert(curve.begin(), start);
        }
        path = VertexPath(curve, false, samplesPerSegment);
    }
    // Progress is turned into distance along the curve, so speed does not depend on how the points
    // are spaced: on a curve of length 8, t 0.25 is 2 units along.
    void Apply(float t) override {
        transform->SetPosition(
            path.GetPointAtDistance(t * path.GetLength(), EndOfPathInstruction::Stop));
    }
    void Finish() override {
        if (!points.empty()) {
            // Takes the last given point directly, so the end is exact whatever the curve's
            // sampling.
            transform->SetPosition(points.back());
        }
    }

private:
    Transform* transform;
    std::vector<glm::vec3> points;
    int samplesPerSegment;
    VertexPath path;
};

// Naming the object as owner ties the tween to its life, which matters because the track keeps
// pointers into it.
TweenHandle StartOn(GameObject& target, std::unique_ptr<TweenTrack> track, float seconds) {
    return TweenManager::Get().Start(std::move(track), seconds, &target);
}

// No owner is given, so whatever the functions capture must outlive the tween unless
// TweenHandle::LinkTo names an owner later.
TweenHandle StartFree(std::unique_ptr<TweenTrack> track, float seconds) {
    return TweenManager::Get().Start(std::move(track), seconds, nullptr);
}

}  // namespace

TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> setter) {
    // Calling an empty std::function throws, so no tween is started and a default handle is
    // returned.
    if (!setter) {
        return {};
    }
    return StartFree(std::make_unique<FloatTrack>(from, std::move(setter), to), seconds);
}

TweenHandle Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float seconds) {
    // The getter is checked as well: without one, FloatTrack would quietly start from 0.
    if (!getter || !setter) {
        return {};
    }
    return StartFree(std::make_unique<FloatTrack>(std::move(getter), std::move(setter), to),
                     seconds);
}

TweenHandle Tween::Move(GameObject& target, glm::vec3 to, float seconds) {
    return StartOn(target,
                   std::make_unique<VectorTrack>(target.transform, VectorTarget::WorldPosition, to),
                   seconds);
}

TweenHandle Tween::MoveLocal(GameObject& target, glm::vec3 to, float seconds) {
    return StartOn(target,
                   std::make_unique<VectorTrack>(target.transform, VectorTarget::LocalPosition, to),
                   seconds);
}

TweenHandle Tween::MoveY(GameObject& target, float to, float seconds) {
    return StartOn(target,
                   std::make_unique<VectorTrack>(target.transform, VectorTarget::LocalY,
                                                 glm::vec3(0.0f, to, 0.0f)),
                   seconds);
}

TweenHandle Tween::MoveWorldY(GameObject& target, float to, float seconds) {
    return StartOn(target,
                   std::make_unique<VectorTrack>(target.transform, VectorTarget::WorldY,
                                                 glm::vec3(0.0f, to, 0.0f)),
                   seconds);
}

TweenHandle Tween::Scale(GameObject& target, glm::vec3 to, float seconds) {
    return StartOn(target,
                   std::make_unique<VectorTrack>(target.transform, VectorTarget::LocalScale, to),
                   seconds);
}

TweenHandle Tween::Scale(GameObject& target, float uniformTo, float seconds) {
    return Scale(target, glm::vec3(uniformTo), seconds);
}

TweenHandle Tween::Rotate(GameObject& target, glm::vec3 eulerDegrees, float seconds) {
    // A quaternion does not keep full turns, so asking for 360 degrees from no rotation produces
    // no spin.
    return Rotate(target, Transform::EulerToQuat(eulerDegrees), seconds);
}

TweenHandle Tween::Rotate(GameObject& target, glm::quat to, float seconds) {
    return StartOn(target, std::make_unique<RotationTrack>(target.transform, to), seconds);
}

TweenHandle Tween::Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                         glm::vec4 to, float seconds) {
    if (!getter || !setter) {
        return {};
    }
    return StartFree(std::make_unique<ColorTrack>(std::move(getter), std::move(setter), to),
                     seconds);
}

TweenHandle Tween::FieldOfView(Camera& camera, float to, float seconds) {
    // The owner is the camera's game object, as the track writes to the camera itself.
    return StartOn(camera.GetGameObject(), std::make_unique<FieldOfViewTrack>(camera, to), seconds);
}

TweenHandle Tween::Path(GameObject& target, std::vector<glm::vec3> points, float seconds,
                        int samplesPerSegment) {
    // Without this check the track would curve through the object's own position alone.
    if (points.empty()) {
        return {};
    }
    return StartOn(
        target, std::make_unique<PathTrack>(target.transform, std::move(points), samplesPerSegment),
        seconds);
}
