#include "platform/tween/Tween.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenManager.h"

// Placeholder: every kind applies its final value at once until the timed tweens land.
TweenHandle Tween::Value(float, float to, float, std::function<void(float)> setter) {
    setter(to);
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Float(std::function<float()>, std::function<void(float)> setter, float to,
                         float) {
    setter(to);
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Move(GameObject& t, glm::vec3 to, float) {
    t.transform.SetPosition(to);
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::MoveLocal(GameObject& t, glm::vec3 to, float) {
    t.transform.localPosition = to;
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::MoveY(GameObject& t, float to, float) {
    t.transform.localPosition.y = to;
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::MoveWorldY(GameObject& t, float to, float) {
    glm::vec3 p = t.transform.GetPosition();
    p.y = to;
    t.transform.SetPosition(p);
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Scale(GameObject& t, glm::vec3 to, float) {
    t.transform.localScale = to;
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Scale(GameObject& t, float to, float s) {
    return Scale(t, glm::vec3(to), s);
}
TweenHandle Tween::Rotate(GameObject& t, glm::vec3 e, float s) {
    return Rotate(t, Transform::EulerToQuat(e), s);
}
TweenHandle Tween::Rotate(GameObject& t, glm::quat to, float) {
    t.transform.localRotation = to;
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Color(std::function<glm::vec4()>, std::function<void(glm::vec4)> setter,
                         glm::vec4 to, float) {
    setter(to);
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::FieldOfView(Camera& camera, float to, float) {
    camera.fieldOfView = to;
    return TweenHandle(&TweenManager::Get(), 0, true);
}
TweenHandle Tween::Path(GameObject& t, std::vector<glm::vec3> points, float, int) {
    if (!points.empty()) {
        t.transform.SetPosition(points.back());
    }
    return TweenHandle(&TweenManager::Get(), 0, true);
}
