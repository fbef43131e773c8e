#include "platform/engine/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Ray.h"

std::vector<Camera*> Camera::enabledCameras;

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras, this);
}

Camera* Camera::GetMain() {
    for (auto it = enabledCameras.rbegin(); it != enabledCameras.rend(); ++it) {
        if ((*it)->targetTextureId < 0) {
            return *it;
        }
    }
    return nullptr;
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.GetPosition();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::GetProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Screen::Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = GetViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = GetProjectionMatrix() * view;
    if (clip.w == 0.0f) {
        return {0.5f, 0.5f, view.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // Point on the view ray through the viewport position, at the given depth along the view axis.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * Screen::Aspect() * viewport.z;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z;
    const Transform& t = GetTransform();
    return t.GetPosition() + t.Right() * x + t.Up() * y + t.Forward() * viewport.z;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::width),
                                 screen.y / static_cast<float>(Screen::height), screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 origin = GetTransform().GetPosition();
    const glm::vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return Ray{origin, glm::normalize(through - origin)};
}
