// A list of 2D shapes in pixels (origin bottom left, y up), drawn in order: the common language of
// the interface drawing, the debug controls and the procedural video clips. Plain data; the
// renderer rasterises it with antialiased edges.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct VectorShape {
    enum class Kind {
        RoundedRect,  // rect of size, corner radius
        Ellipse,      // inscribed in size
        Ring,         // ellipse outline of thickness
        Segment,      // a thick line from a to b with round caps (thickness)
        Triangle,     // a, b, c
        Star,         // five points, outer radius size.x / 2, inner ratio in thickness
        Teardrop,     // a droplet silhouette inscribed in size, tip up
        Text,         // text at the rect, font size, alignment
        Image         // a render texture (textureId) in the rect, uv rect
    };
    Kind kind = Kind::RoundedRect;
    glm::vec2 center{0.0f};  // rect shapes: centre; segment and triangle use a, b, c
    glm::vec2 size{0.0f};
    float rotation = 0.0f;  // radians, counter-clockwise
    glm::vec4 color{1.0f};
    glm::vec4 bottomColor{-1.0f};  // a vertical gradient when its alpha is >= 0
    float cornerRadius = 0.0f;
    float thickness = 0.0f;
    float softness = 0.0f;  // extra edge blur in pixels (glows, shadows)
    glm::vec2 a{0.0f}, b{0.0f}, c{0.0f};
    // The part of the shape shown. Horizontal: fillOrigin 0 fills from the left, 1 from the right;
    // Vertical: 0 from the bottom, 1 from the top; Radial: starts at 0 bottom, 1 right, 2 top,
    // 3 left, and turns clockwise unless isFillClockwise is false.
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool isFillClockwise = true;
    // Text.
    std::string text;
    float fontSize = 16.0f;
    bool isBold = true;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    // Drawn around the text when alpha > 0, thickness pixels wide (0: a width from the size).
    glm::vec4 outlineColor{0.0f};
    // Image.
    int textureId = -1;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    // Clip rectangle (x0, y0, x1, y1) in pixels; shapes outside it are cut. Zero size: no clip.
    glm::vec4 clipRect{0.0f};
};

class VectorDrawList {
public:
    std::vector<VectorShape> shapes;
    // Where the scene's raised meshes are drawn again: after the first `at` shapes, inside
    // `rect` (x0, y0, x1, y1, pixels), over what is drawn there.
    struct MeshWindow {
        std::size_t at = 0;
        glm::vec4 rect{0.0f};
    };
    std::vector<MeshWindow> meshWindows;

    void Clear() {
        shapes.clear();
        meshWindows.clear();
    }
    VectorShape& Add(const VectorShape& shape);

    VectorShape& Rect(glm::vec2 center, glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f);
    VectorShape& GradientRect(glm::vec2 center, glm::vec2 size, glm::vec4 top, glm::vec4 bottom,
                              float cornerRadius = 0.0f);
    VectorShape& Circle(glm::vec2 center, float radius, glm::vec4 color);
    VectorShape& Ellipse(glm::vec2 center, glm::vec2 size, glm::vec4 color);
    VectorShape& Ring(glm::vec2 center, float radius, float thickness, glm::vec4 color);
    VectorShape& Line(glm::vec2 from, glm::vec2 to, float thickness, glm::vec4 color);
    VectorShape& Triangle(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec4 color);
    VectorShape& Star(glm::vec2 center, float radius, glm::vec4 color, float innerRatio = 0.5f);
    VectorShape& Teardrop(glm::vec2 center, glm::vec2 size, glm::vec4 color);
    VectorShape& Text(const std::string& text, glm::vec2 center, glm::vec2 boxSize, float fontSize,
                      glm::vec4 color, TextAlign align = TextAlign::Center);
    VectorShape& Image(int textureId, glm::vec2 center, glm::vec2 size,
                       glm::vec4 tint = glm::vec4(1.0f));

    // Rectangles (x0, y0, x1, y1, whole pixels) that the shapes hide completely: the insides of
    // opaque, unrotated, sharp-edged rectangles at least `minSide` pixels each way, cut to their
    // clip. What is drawn there before the list is never seen.
    void FindOpaqueRects(float minSide, std::vector<glm::vec4>& out) const;

    // The registered icon (IconRegistry) of this name fitted in a square of the given size.
    // Returns false for an unknown name (nothing drawn).
    bool Icon(const std::string& name, glm::vec2 center, float size, glm::vec4 color);
    static bool HasIcon(const std::string& name);
};
