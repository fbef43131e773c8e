// The kinds of tween the game uses. Each starts at once on the current TweenManager, with the
// default easing OutQuad, and returns a handle for chaining (SetEase, OnComplete, SetDelay, ...).
// Start values are read when the tween starts running. Object kinds end silently when their
// object's life ends; a tween of 0 seconds applies its final value inside the creating call.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/tween/TweenHandle.h"

class Camera;
class GameObject;

class Tween {
public:
    static TweenHandle Value(float from, float to, float seconds,
                             std::function<void(float)> setter);
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter,
                             float to, float seconds);
    // World position.
    static TweenHandle Move(GameObject& target, glm::vec3 to, float seconds);
    static TweenHandle MoveLocal(GameObject& target, glm::vec3 to, float seconds);
    // Height only: the local y.
    static TweenHandle MoveY(GameObject& target, float to, float seconds);
    // Height only, in the world: x and z stay where they are during the tween.
    static TweenHandle MoveWorldY(GameObject& target, float to, float seconds);
    // Local scale.
    static TweenHandle Scale(GameObject& target, glm::vec3 to, float seconds);
    static TweenHandle Scale(GameObject& target, float uniformTo, float seconds);
    // Local rotation, by spherical interpolation (the shorter way round).
    static TweenHandle Rotate(GameObject& target, glm::vec3 eulerDegrees, float seconds);
    static TweenHandle Rotate(GameObject& target, glm::quat to, float seconds);
    static TweenHandle Color(std::function<glm::vec4()> getter,
                             std::function<void(glm::vec4)> setter, glm::vec4 to, float seconds);
    static TweenHandle FieldOfView(Camera& camera, float to, float seconds);
    // World position along a Catmull-Rom curve through the points, at an even speed along the
    // curve. When the object does not stand on the first point, the curve starts where it stands.
    static TweenHandle Path(GameObject& target, std::vector<glm::vec3> points, float seconds,
                            int samplesPerSegment = 10);
};
