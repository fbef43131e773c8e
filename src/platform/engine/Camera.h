// A perspective camera. It looks along its object's +Z with +Y up; the world is left-handed as a
// consequence (X right, Y up, Z forward). Its projections use Screen's pixel convention. The view
// it was framed for fits the screen's safe area, centred in it, and carries on over the insets. On
// a safe area narrower than the framed shape, the view opens up vertically so that everything
// framed from side to side stays in; a wider one shows more at the sides.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ScreenShape.h"

struct Ray;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees, on a screen of framedAspect or wider
    float framedAspect = 9.0f / 16.0f;  // width over height; 0 keeps fieldOfView on every screen
    float nearClip = 0.3f;
    float farClip = 500.0f;
    glm::vec4 backgroundColor{0.55f, 0.8f, 0.95f, 1.0f};
    // Post effects the renderer applies to this camera's image.
    float greyScaleWeight = 0.0f;  // 0 full colour, 1 grey
    float blurAmount = 0.0f;       // 0 sharp
    // A render texture this camera films into instead of the screen (a video player's live set);
    // -1 for the screen.
    int targetTextureId = -1;

    void OnEnable() override;
    void OnDisable() override;

    // The camera that draws the scene: the most recently enabled one that films for the screen.
    static Camera* GetMain();

    glm::mat4 GetViewMatrix() const;
    // For the Screen, or for a picture of the given aspect (width over height).
    glm::mat4 GetProjectionMatrix() const;
    glm::mat4 GetProjectionMatrix(float aspect) const;
    // The vertical field of view in degrees that the camera shows at this aspect.
    float VerticalFieldOfView(float aspect) const;

    // The edges of the view as tangents at unit depth, from the view's axis.
    struct ViewEdges {
        float left, right, bottom, top;
    };
    // For a screen of this size with these safe-area insets (pixels).
    ViewEdges GetViewEdges(float width, float height, const ScreenShape::Insets& insets) const;

    // x, y in screen pixels (origin bottom left), z the depth along the view direction.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // x, y in 0..1 from the bottom left, z the depth along the view direction.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    static std::vector<Camera*> enabledCameras;
};
