#include "platform/render/VectorDrawList.h"

#include <array>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a};
}

glm::vec4 Lighten(const glm::vec4& color, float amount) {
    return {glm::vec3(color) + (glm::vec3(1.0f) - glm::vec3(color)) * amount, color.a};
}

const std::array<const char*, 17> IconNames = {
    "droplet", "coin",  "speed", "size",      "income", "play", "close", "star", "lock",
    "map",     "sound", "music", "vibration", "shop",   "gear", "check", "down"};

}  // namespace

VectorShape& VectorDrawList::Add(const VectorShape& shape) {
    shapes.push_back(shape);
    return shapes.back();
}

VectorShape& VectorDrawList::Rect(glm::vec2 center, glm::vec2 size, glm::vec4 color,
                                  float cornerRadius) {
    VectorShape s;
    s.kind = VectorShape::Kind::RoundedRect;
    s.center = center;
    s.size = size;
    s.color = color;
    s.cornerRadius = cornerRadius;
    return Add(s);
}

VectorShape& VectorDrawList::GradientRect(glm::vec2 center, glm::vec2 size, glm::vec4 top,
                                          glm::vec4 bottom, float cornerRadius) {
    VectorShape& s = Rect(center, size, top, cornerRadius);
    s.bottomColor = bottom;
    return s;
}

VectorShape& VectorDrawList::Circle(glm::vec2 center, float radius, glm::vec4 color) {
    return Ellipse(center, glm::vec2(radius * 2.0f), color);
}

VectorShape& VectorDrawList::Ellipse(glm::vec2 center, glm::vec2 size, glm::vec4 color) {
    VectorShape s;
    s.kind = VectorShape::Kind::Ellipse;
    s.center = center;
    s.size = size;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Ring(glm::vec2 center, float radius, float thickness,
                                  glm::vec4 color) {
    VectorShape s;
    s.kind = VectorShape::Kind::Ring;
    s.center = center;
    s.size = glm::vec2(radius * 2.0f);
    s.thickness = thickness;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Line(glm::vec2 from, glm::vec2 to, float thickness, glm::vec4 color) {
    VectorShape s;
    s.kind = VectorShape::Kind::Segment;
    s.a = from;
    s.b = to;
    s.thickness = thickness;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Triangle(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec4 color) {
    VectorShape s;
    s.kind = VectorShape::Kind::Triangle;
    s.a = p0;
    s.b = p1;
    s.c = p2;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Star(glm::vec2 center, float radius, glm::vec4 color,
                                  float innerRatio) {
    VectorShape s;
    s.kind = VectorShape::Kind::Star;
    s.center = center;
    s.size = glm::vec2(radius * 2.0f);
    s.thickness = innerRatio;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Teardrop(glm::vec2 center, glm::vec2 size, glm::vec4 color) {
    VectorShape s;
    s.kind = VectorShape::Kind::Teardrop;
    s.center = center;
    s.size = size;
    s.color = color;
    return Add(s);
}

VectorShape& VectorDrawList::Text(const std::string& text, glm::vec2 center, glm::vec2 boxSize,
                                  float fontSize, glm::vec4 color, TextAlign align) {
    VectorShape s;
    s.kind = VectorShape::Kind::Text;
    s.text = text;
    s.center = center;
    s.size = boxSize;
    s.fontSize = fontSize;
    s.color = color;
    s.align = align;
    return Add(s);
}

VectorShape& VectorDrawList::Image(int textureId, glm::vec2 center, glm::vec2 size,
                                   glm::vec4 tint) {
    VectorShape s;
    s.kind = VectorShape::Kind::Image;
    s.textureId = textureId;
    s.center = center;
    s.size = size;
    s.color = tint;
    return Add(s);
}

void VectorDrawList::Droplet(glm::vec2 center, float height, glm::vec4 bodyColor, float squash,
                             float blink) {
    // squash > 0 flattens (landing), < 0 stretches (falling).
    const float w = height * 0.78f * (1.0f + squash * 0.35f);
    const float h = height * (1.0f - squash * 0.3f);
    const glm::vec2 c = center + glm::vec2(0.0f, (height - h) * -0.5f);
    Teardrop(c + glm::vec2(0.0f, -h * 0.03f), {w * 1.04f, h * 1.04f}, Shade(bodyColor, 0.7f));
    Teardrop(c, {w, h}, bodyColor).bottomColor = Shade(bodyColor, 0.85f);
    Ellipse(c + glm::vec2(-w * 0.2f, h * 0.12f), {w * 0.16f, h * 0.2f},
            glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    const float eyeY = c.y - h * 0.1f;
    const float eyeDx = w * 0.17f;
    const float open = std::max(0.08f, 1.0f - blink);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 eye{c.x + side * eyeDx, eyeY};
        Ellipse(eye, {w * 0.13f, h * 0.16f * open}, {0.12f, 0.13f, 0.22f, 1.0f});
        if (open > 0.5f) {
            Circle(eye + glm::vec2(w * 0.025f, h * 0.035f), w * 0.025f, glm::vec4(1.0f));
        }
        Ellipse({c.x + side * w * 0.3f, eyeY - h * 0.1f}, {w * 0.14f, h * 0.07f},
                {1.0f, 0.45f, 0.55f, 0.55f});
    }
    // The smile: a short arc of segments.
    const float r = w * 0.12f;
    const glm::vec2 mouth{c.x, eyeY - h * 0.06f};
    glm::vec2 last = mouth + glm::vec2(-r, 0.0f);
    for (int i = 1; i <= 6; ++i) {
        const float a = Pi + Pi * static_cast<float>(i) / 6.0f;
        const glm::vec2 p = mouth + glm::vec2(std::cos(a) * r, std::sin(a) * r * 0.8f);
        Line(last, p, std::max(1.5f, w * 0.035f), {0.12f, 0.13f, 0.22f, 1.0f});
        last = p;
    }
}

bool VectorDrawList::HasIcon(const std::string& name) {
    for (const char* known : IconNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

bool VectorDrawList::Icon(const std::string& name, glm::vec2 c, float size, glm::vec4 color) {
    const float s = size;
    const glm::vec4 dark = Shade(color, 0.6f);
    const glm::vec4 light = Lighten(color, 0.55f);
    const float stroke = std::max(1.5f, s * 0.11f);
    if (name == "droplet") {
        Teardrop(c, {s * 0.68f, s * 0.9f}, color).bottomColor = Shade(color, 0.8f);
        Ellipse(c + glm::vec2(-s * 0.12f, -s * 0.02f), {s * 0.12f, s * 0.2f},
                glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
    } else if (name == "coin") {
        Circle(c, s * 0.45f, dark);
        Circle(c + glm::vec2(0.0f, s * 0.02f), s * 0.43f, color);
        Ring(c + glm::vec2(0.0f, s * 0.02f), s * 0.33f, s * 0.05f, dark);
        Star(c + glm::vec2(0.0f, s * 0.02f), s * 0.2f, light);
    } else if (name == "speed") {
        for (float dx : {-0.18f, 0.14f}) {
            const glm::vec2 tip = c + glm::vec2(s * (dx + 0.16f), 0.0f);
            Line(tip + glm::vec2(-s * 0.22f, s * 0.3f), tip, stroke * 1.3f, color);
            Line(tip + glm::vec2(-s * 0.22f, -s * 0.3f), tip, stroke * 1.3f, color);
        }
    } else if (name == "size") {
        Teardrop(c + glm::vec2(-s * 0.1f, -s * 0.05f), {s * 0.55f, s * 0.75f}, color);
        const glm::vec2 arrow = c + glm::vec2(s * 0.3f, s * 0.05f);
        Line(arrow + glm::vec2(0.0f, -s * 0.3f), arrow + glm::vec2(0.0f, s * 0.3f), stroke, dark);
        Line(arrow + glm::vec2(0.0f, s * 0.3f), arrow + glm::vec2(-s * 0.13f, s * 0.15f), stroke,
             dark);
        Line(arrow + glm::vec2(0.0f, s * 0.3f), arrow + glm::vec2(s * 0.13f, s * 0.15f), stroke,
             dark);
    } else if (name == "income") {
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 at =
                c + glm::vec2(-s * 0.1f, -s * 0.28f + s * 0.16f * static_cast<float>(i));
            Ellipse(at + glm::vec2(0.0f, -s * 0.04f), {s * 0.6f, s * 0.22f}, dark);
            Ellipse(at, {s * 0.6f, s * 0.22f}, color);
        }
        const glm::vec2 arrow = c + glm::vec2(s * 0.32f, s * 0.05f);
        Line(arrow + glm::vec2(0.0f, -s * 0.25f), arrow + glm::vec2(0.0f, s * 0.3f), stroke, light);
        Line(arrow + glm::vec2(0.0f, s * 0.3f), arrow + glm::vec2(-s * 0.12f, s * 0.16f), stroke,
             light);
        Line(arrow + glm::vec2(0.0f, s * 0.3f), arrow + glm::vec2(s * 0.12f, s * 0.16f), stroke,
             light);
    } else if (name == "play") {
        Triangle(c + glm::vec2(-s * 0.25f, s * 0.35f), c + glm::vec2(-s * 0.25f, -s * 0.35f),
                 c + glm::vec2(s * 0.38f, 0.0f), color)
            .cornerRadius = s * 0.05f;
    } else if (name == "close") {
        Line(c + glm::vec2(-s * 0.3f, -s * 0.3f), c + glm::vec2(s * 0.3f, s * 0.3f), stroke * 1.4f,
             color);
        Line(c + glm::vec2(-s * 0.3f, s * 0.3f), c + glm::vec2(s * 0.3f, -s * 0.3f), stroke * 1.4f,
             color);
    } else if (name == "star") {
        Star(c + glm::vec2(0.0f, -s * 0.03f), s * 0.48f, dark);
        Star(c, s * 0.46f, color);
    } else if (name == "lock") {
        Ring(c + glm::vec2(0.0f, s * 0.12f), s * 0.24f, stroke, dark);
        Rect(c + glm::vec2(0.0f, -s * 0.14f), {s * 0.66f, s * 0.5f}, color, s * 0.08f);
        Circle(c + glm::vec2(0.0f, -s * 0.1f), s * 0.07f, dark);
        Line(c + glm::vec2(0.0f, -s * 0.1f), c + glm::vec2(0.0f, -s * 0.26f), s * 0.06f, dark);
    } else if (name == "map") {
        const float w = s * 0.26f;
        for (int i = 0; i < 3; ++i) {
            const float x = c.x + (static_cast<float>(i) - 1.0f) * w;
            const float skew = (i % 2 == 0) ? s * 0.05f : -s * 0.05f;
            const glm::vec4 tone = (i % 2 == 0) ? color : Shade(color, 0.8f);
            Triangle({x - w * 0.5f, c.y - s * 0.32f + skew}, {x + w * 0.5f, c.y - s * 0.32f - skew},
                     {x + w * 0.5f, c.y + s * 0.32f - skew}, tone);
            Triangle({x - w * 0.5f, c.y - s * 0.32f + skew}, {x + w * 0.5f, c.y + s * 0.32f - skew},
                     {x - w * 0.5f, c.y + s * 0.32f + skew}, tone);
        }
        Circle(c + glm::vec2(s * 0.05f, s * 0.08f), s * 0.12f, {0.95f, 0.3f, 0.35f, 1.0f});
        Triangle(c + glm::vec2(s * 0.05f - s * 0.1f, s * 0.03f),
                 c + glm::vec2(s * 0.15f, s * 0.03f), c + glm::vec2(s * 0.05f, -s * 0.14f),
                 {0.95f, 0.3f, 0.35f, 1.0f});
        Circle(c + glm::vec2(s * 0.05f, s * 0.08f), s * 0.045f, glm::vec4(1.0f));
    } else if (name == "sound" || name == "music") {
        if (name == "sound") {
            Rect(c + glm::vec2(-s * 0.22f, 0.0f), {s * 0.16f, s * 0.24f}, color, s * 0.02f);
            Triangle(c + glm::vec2(-s * 0.2f, 0.0f), c + glm::vec2(s * 0.05f, s * 0.3f),
                     c + glm::vec2(s * 0.05f, -s * 0.3f), color);
            Line(c + glm::vec2(s * 0.17f, s * 0.14f), c + glm::vec2(s * 0.22f, 0.0f), stroke * 0.8f,
                 color);
            Line(c + glm::vec2(s * 0.22f, 0.0f), c + glm::vec2(s * 0.17f, -s * 0.14f),
                 stroke * 0.8f, color);
        } else {
            Ellipse(c + glm::vec2(-s * 0.12f, -s * 0.25f), {s * 0.3f, s * 0.22f}, color);
            Line(c + glm::vec2(s * 0.02f, -s * 0.24f), c + glm::vec2(s * 0.02f, s * 0.35f),
                 stroke * 0.8f, color);
            Line(c + glm::vec2(s * 0.02f, s * 0.35f), c + glm::vec2(s * 0.24f, s * 0.18f), stroke,
                 color);
        }
    } else if (name == "vibration") {
        Rect(c, {s * 0.36f, s * 0.62f}, color, s * 0.06f);
        Rect(c, {s * 0.26f, s * 0.44f}, light, s * 0.03f);
        for (float side : {-1.0f, 1.0f}) {
            const float x = c.x + side * s * 0.32f;
            Line({x, c.y + s * 0.18f}, {x + side * s * 0.08f, c.y + s * 0.06f}, stroke * 0.6f,
                 color);
            Line({x + side * s * 0.08f, c.y + s * 0.06f}, {x, c.y - s * 0.06f}, stroke * 0.6f,
                 color);
            Line({x, c.y - s * 0.06f}, {x + side * s * 0.08f, c.y - s * 0.18f}, stroke * 0.6f,
                 color);
        }
    } else if (name == "shop") {
        Ring(c + glm::vec2(0.0f, s * 0.15f), s * 0.17f, stroke * 0.7f, dark);
        Rect(c + glm::vec2(0.0f, -s * 0.1f), {s * 0.66f, s * 0.52f}, color, s * 0.1f);
        Star(c + glm::vec2(0.0f, -s * 0.1f), s * 0.14f, light);
    } else if (name == "gear") {
        for (int i = 0; i < 8; ++i) {
            const float a = Pi * 0.25f * static_cast<float>(i);
            const glm::vec2 d{std::cos(a), std::sin(a)};
            Line(c + d * (s * 0.2f), c + d * (s * 0.4f), s * 0.14f, color);
        }
        Circle(c, s * 0.3f, color);
        Circle(c, s * 0.12f, dark);
    } else if (name == "check") {
        Line(c + glm::vec2(-s * 0.3f, 0.0f), c + glm::vec2(-s * 0.08f, -s * 0.24f), stroke * 1.3f,
             color);
        Line(c + glm::vec2(-s * 0.08f, -s * 0.24f), c + glm::vec2(s * 0.32f, s * 0.26f),
             stroke * 1.3f, color);
    } else if (name == "down") {
        Triangle(c + glm::vec2(-s * 0.34f, s * 0.2f), c + glm::vec2(s * 0.34f, s * 0.2f),
                 c + glm::vec2(0.0f, -s * 0.22f), color)
            .cornerRadius = s * 0.05f;
    } else {
        return false;
    }
    return true;
}
