// A coloured shape on an interface rectangle: a plain or rounded rectangle, a circle, a ring or a
// named procedural icon, optionally filled only in part (bars, timer rings), or a render texture.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"

class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    enum class ImageShape { Rect, RoundedRect, Circle, Ring, Icon };
    // fillOrigin for Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginTop = 1;

    glm::vec4 color{1.0f};
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 0.0f;   // canvas units, RoundedRect
    float ringThickness = 0.2f;  // share of the radius, Ring
    // Icon shape: "droplet", "coin", "speed", "size", "income", "play", "close", "star", ...
    std::string iconName;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;
    bool isFillClockwise = true;
    bool raycastTarget = true;
    // Meshes that stay over the interface (MeshRenderer::staysOverInterface) are drawn again
    // inside this image's rectangle, over it and everything drawn before it.
    bool letsRaisedMeshesThrough = false;
    // A render target the renderer resolves (a video clip's texture); -1 for none.
    int textureId = -1;
    // A named picture: the render texture of that name, shown when textureId is -1 and such a
    // texture exists (a stage's picture on the world map).
    std::string sprite;

    void SetFillAmount(float amount);
};
