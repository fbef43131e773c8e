/*
 * Keeps the list of enabled cameras and does the maths between world, viewport and screen.
 * GetViewEdges is the centre of it: it fits the field of view to the safe area and gives the
 * view's edges, from which both the projection matrices and ViewportToWorldPoint are built. Screen
 * points are converted through viewport points, and a screen ray through ScreenToWorldPoint.
 * Nothing is cached, so a change of Screen size or insets shows in the next call.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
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

// OnEnable appends, so walking from the back meets the latest enabled camera first. Returns null
// when no enabled camera films for the screen.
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

// With fieldOfView 60 and framedAspect 0.5625, an aspect of 0.45 scales the half-angle's tangent
// by 1.25, from 0.577 to 0.722, which gives about 71.6 degrees. The early return also keeps a zero
// aspect out of the division.
float Camera::VerticalFieldOfView(float aspect) const {
    if (framedAspect <= 0.0f || aspect <= 0.0f || aspect >= framedAspect) {
        return fieldOfView;
    }
    // The horizontal half-width the framed shape shows, kept on the narrower screen.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * framedAspect / aspect;
    return glm::degrees(2.0f * std::atan(tanHalf));
}

Camera::ViewEdges Camera::GetViewEdges(float width, float height,
                                       const ScreenShape::Insets& insets) const {
    const float safeWidth = std::max(width - insets.left - insets.right, 1.0f);
    const float safeHeight = std::max(height - insets.bottom - insets.top, 1.0f);
    const float tanHalf =
        std::tan(glm::radians(VerticalFieldOfView(safeWidth / safeHeight)) * 0.5f);
    // One pixel's share of the view, and the safe area's middle as the view's axis.
    const float perPixel = 2.0f * tanHalf / safeHeight;
    const float axisX = insets.left + safeWidth * 0.5f;
    // With height 2000, a bottom inset of 100 and a top inset of 300, safeHeight is 1600 and axisY
    // 900: the view then reaches 900 pixels below its axis and 1100 above.
    const float axisY = insets.bottom + safeHeight * 0.5f;
    return {-axisX * perPixel, (width - axisX) * perPixel, -axisY * perPixel,
            (height - axisY) * perPixel};
}

namespace {

// A left-handed perspective with its axis anywhere in the view (OpenGL's depth range): written
// out, since a view looking along +Z takes the axis offsets with the opposite sign of a view
// looking along -Z.
glm::mat4 Projection(const Camera::ViewEdges& edges, float nearClip, float farClip) {
    const float width = edges.right - edges.left;
    const float height = edges.top - edges.bottom;
    glm::mat4 m(0.0f);
    m[0][0] = 2.0f / width;
    m[1][1] = 2.0f / height;
    // Both axis offsets are zero when the edges are symmetrical; unequal insets make them shift
    // the picture.
    m[2][0] = -(edges.right + edges.left) / width;
    m[2][1] = -(edges.top + edges.bottom) / height;
    m[2][2] = (farClip + nearClip) / (farClip - nearClip);
    // Copies the view depth into clip w, so the divide by w shrinks things with distance. With the
    // two depth terms, nearClip lands on -1 and farClip on 1.
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * farClip * nearClip / (farClip - nearClip);
    return m;
}

Camera::ViewEdges ScreenEdges(const Camera& camera) {
    return camera.GetViewEdges(static_cast<float>(Screen::width),
                               static_cast<float>(Screen::height), Screen::safeInsets);
}

}  // namespace

glm::mat4 Camera::GetProjectionMatrix() const {
    return Projection(ScreenEdges(*this), nearClip, farClip);
}

glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
    return Projection(GetViewEdges(aspect, 1.0f, {}), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = GetViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = GetProjectionMatrix() * view;
    // Here w is the view depth, so zero means a point level with the camera, which has no
    // projection; the centre stands in. Behind the camera x and y come out mirrored, and only the
    // negative z tells the caller.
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
    const ViewEdges edges = ScreenEdges(*this);
    // The edges are tangents, so multiplying by the depth gives world units. With edges -0.4 and
    // 0.4, viewport x 0.75 and depth 10, x is 2.
    const float x = (edges.left + viewport.x * (edges.right - edges.left)) * viewport.z;
    const float y = (edges.bottom + viewport.y * (edges.top - edges.bottom)) * viewport.z;
    const Transform& t = GetTransform();
    return t.GetPosition() + t.Right() * x + t.Up() * y + t.Forward() * viewport.z;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(Screen::width),
                                 screen.y / static_cast<float>(Screen::height), screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 origin = GetTransform().GetPosition();
    // Any positive depth would give the same direction, since the difference is normalized.
    const glm::vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return Ray{origin, glm::normalize(through - origin)};
}
