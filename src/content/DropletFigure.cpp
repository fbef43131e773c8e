/*
 * Paints a cartoon droplet from back to front: a darker rim, the body, a highlight, then the face.
 * Every part is sized and placed from the squashed width and height, so the face deforms with the
 * body. Y points up.
 */
#include "content/DropletFigure.h"

#include <algorithm>
#include <cmath>

namespace DropletFigure {

namespace {

constexpr float Pi = 3.14159265f;

glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a};
}

}  // namespace

void Draw(VectorDrawList& out, glm::vec2 center, float height, glm::vec4 bodyColor, float squash,
          float blink) {
    // squash > 0 flattens (landing), < 0 stretches (falling).
    const float w = height * 0.78f * (1.0f + squash * 0.35f);
    const float h = height * (1.0f - squash * 0.3f);
    // Moves the centre by half the height lost, so the bottom stays put: squash 0.5 gives 0.85 of
    // the height and a centre 0.075 of it lower.
    const glm::vec2 c = center + glm::vec2(0.0f, (height - h) * -0.5f);
    out.Teardrop(c + glm::vec2(0.0f, -h * 0.03f), {w * 1.04f, h * 1.04f}, Shade(bodyColor, 0.7f));
    out.Teardrop(c, {w, h}, bodyColor).bottomColor = Shade(bodyColor, 0.85f);
    out.Ellipse(c + glm::vec2(-w * 0.2f, h * 0.12f), {w * 0.16f, h * 0.2f},
                glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    const float eyeY = c.y - h * 0.1f;
    const float eyeDx = w * 0.17f;
    // The floor leaves a thin slit when the eyes are shut; the glint goes once blink reaches 0.5.
    const float open = std::max(0.08f, 1.0f - blink);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 eye{c.x + side * eyeDx, eyeY};
        out.Ellipse(eye, {w * 0.13f, h * 0.16f * open}, {0.12f, 0.13f, 0.22f, 1.0f});
        if (open > 0.5f) {
            out.Circle(eye + glm::vec2(w * 0.025f, h * 0.035f), w * 0.025f, glm::vec4(1.0f));
        }
        out.Ellipse({c.x + side * w * 0.3f, eyeY - h * 0.1f}, {w * 0.14f, h * 0.07f},
                    {1.0f, 0.45f, 0.55f, 0.55f});
    }
    // The smile: a short arc of segments.
    const float r = w * 0.12f;
    const glm::vec2 mouth{c.x, eyeY - h * 0.06f};
    glm::vec2 last = mouth + glm::vec2(-r, 0.0f);
    for (int i = 1; i <= 6; ++i) {
        // From pi to two pi the sine is negative, so the arc hangs below its ends, lowest at i =
        // 3.
        const float a = Pi + Pi * static_cast<float>(i) / 6.0f;
        const glm::vec2 p = mouth + glm::vec2(std::cos(a) * r, std::sin(a) * r * 0.8f);
        out.Line(last, p, std::max(1.5f, w * 0.035f), {0.12f, 0.13f, 0.22f, 1.0f});
        last = p;
    }
}

}  // namespace DropletFigure
