/*
 * Draws the interface's icons from lines, discs, triangles and other vector shapes. Register
 * stores one callback for each entry of Names; when an icon is wanted, its callback hands its own
 * name to DrawIcon, which goes down a chain of name checks and draws the one that matches. Offsets
 * are shares of the icon size around its centre, with y pointing up, so a drawing scales as a
 * whole. Shapes are added from back to front, so the order of calls within a branch matters.
 */
#include "content/GameIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/render/IconRegistry.h"
#include "platform/render/VectorDrawList.h"

namespace GameIcons {

namespace {

constexpr float Pi = 3.14159265f;

// Scales the colour channels and keeps alpha, so a translucent icon keeps its opacity in its
// darker parts. The clamp matters for factors above 1.
glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {glm::clamp(glm::vec3(color) * factor, 0.0f, 1.0f), color.a};
}

// Moves each channel the given share of its way to white: 0.2 with an amount of 0.55 becomes 0.2 +
// 0.8 * 0.55 = 0.64. Amounts from 0 to 1 cannot overshoot, so no clamp is needed.
glm::vec4 Lighten(const glm::vec4& color, float amount) {
    return {glm::vec3(color) + (glm::vec3(1.0f) - glm::vec3(color)) * amount, color.a};
}

// An upward arrow around `at`: a shaft from `shape.x` below up to 0.3 above, and two barbs
// reaching `shape.y` to each side down to `shape.z` (all in icon sizes).
void UpArrow(VectorDrawList& out, glm::vec2 at, float s, glm::vec3 shape, float stroke,
             glm::vec4 color) {
    // The tip's height is fixed, so shape.z has to stay below 0.3 for the barbs to slope down from
    // it.
    const glm::vec2 tip = at + glm::vec2(0.0f, s * 0.3f);
    out.Line(at + glm::vec2(0.0f, -s * shape.x), tip, stroke, color);
    out.Line(tip, at + glm::vec2(-s * shape.y, s * shape.z), stroke, color);
    out.Line(tip, at + glm::vec2(s * shape.y, s * shape.z), stroke, color);
}

bool DrawIcon(VectorDrawList& out, const std::string& name, glm::vec2 c, float size,
              glm::vec4 color) {
    const float s = size;
    const glm::vec4 dark = Shade(color, 0.6f);
    const glm::vec4 light = Lighten(color, 0.55f);
    // Lines follow the size, 4.4 wide at size 40, but stop thinning at 1.5, which is reached below
    // a size of about 13.6.
    const float stroke = std::max(1.5f, s * 0.11f);
    if (name == "droplet") {
        out.Teardrop(c, {s * 0.68f, s * 0.9f}, color).bottomColor = Shade(color, 0.8f);
        out.Ellipse(c + glm::vec2(-s * 0.12f, -s * 0.02f), {s * 0.12f, s * 0.2f},
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
    } else if (name == "coin") {
        // The coloured disc is smaller by 0.02 and raised by 0.02, so both discs touch at the top
        // (0.45) and a dark rim of 0.04 shows at the bottom.
        out.Circle(c, s * 0.45f, dark);
        out.Circle(c + glm::vec2(0.0f, s * 0.02f), s * 0.43f, color);
        out.Ring(c + glm::vec2(0.0f, s * 0.02f), s * 0.33f, s * 0.05f, dark);
        out.Star(c + glm::vec2(0.0f, s * 0.02f), s * 0.2f, light);
    } else if (name == "speed") {
        // Two chevrons pointing right, with their tips at -0.02 and 0.30 of the size.
        for (float dx : {-0.18f, 0.14f}) {
            const glm::vec2 tip = c + glm::vec2(s * (dx + 0.16f), 0.0f);
            out.Line(tip + glm::vec2(-s * 0.22f, s * 0.3f), tip, stroke * 1.3f, color);
            out.Line(tip + glm::vec2(-s * 0.22f, -s * 0.3f), tip, stroke * 1.3f, color);
        }
    } else if (name == "size") {
        out.Teardrop(c + glm::vec2(-s * 0.1f, -s * 0.05f), {s * 0.55f, s * 0.75f}, color);
        UpArrow(out, c + glm::vec2(s * 0.3f, s * 0.05f), s, {0.3f, 0.13f, 0.15f}, stroke, dark);
    } else if (name == "income") {
        // The coins are stacked from the bottom up, at heights -0.28, -0.12 and 0.04, so each
        // covers part of the one below. The dark ellipse 0.04 lower serves as the coin's edge.
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 at =
                c + glm::vec2(-s * 0.1f, -s * 0.28f + s * 0.16f * static_cast<float>(i));
            out.Ellipse(at + glm::vec2(0.0f, -s * 0.04f), {s * 0.6f, s * 0.22f}, dark);
            out.Ellipse(at, {s * 0.6f, s * 0.22f}, color);
        }
        UpArrow(out, c + glm::vec2(s * 0.32f, s * 0.05f), s, {0.25f, 0.12f, 0.16f}, stroke, light);
    } else if (name == "play") {
        out.Triangle(c + glm::vec2(-s * 0.25f, s * 0.35f), c + glm::vec2(-s * 0.25f, -s * 0.35f),
                     c + glm::vec2(s * 0.38f, 0.0f), color)
            .cornerRadius = s * 0.05f;
    } else if (name == "close") {
        out.Line(c + glm::vec2(-s * 0.3f, -s * 0.3f), c + glm::vec2(s * 0.3f, s * 0.3f),
                 stroke * 1.4f, color);
        out.Line(c + glm::vec2(-s * 0.3f, s * 0.3f), c + glm::vec2(s * 0.3f, -s * 0.3f),
                 stroke * 1.4f, color);
    } else if (name == "star") {
        out.Star(c + glm::vec2(0.0f, -s * 0.03f), s * 0.48f, dark);
        out.Star(c, s * 0.46f, color);
    } else if (name == "lock") {
        // The ring goes first because the body, whose top is at 0.11, then hides its lower half
        // and leaves a shackle.
        out.Ring(c + glm::vec2(0.0f, s * 0.12f), s * 0.24f, stroke, dark);
        out.Rect(c + glm::vec2(0.0f, -s * 0.14f), {s * 0.66f, s * 0.5f}, color, s * 0.08f);
        out.Circle(c + glm::vec2(0.0f, -s * 0.1f), s * 0.07f, dark);
        out.Line(c + glm::vec2(0.0f, -s * 0.1f), c + glm::vec2(0.0f, -s * 0.26f), s * 0.06f, dark);
    } else if (name == "map") {
        const float w = s * 0.26f;
        for (int i = 0; i < 3; ++i) {
            const float x = c.x + (static_cast<float>(i) - 1.0f) * w;
            // The skew changes sign from panel to panel so that neighbouring edges meet: the first
            // panel's right edge and the second's left edge are both shifted by -0.05. Each panel
            // is two triangles sharing a diagonal.
            const float skew = (i % 2 == 0) ? s * 0.05f : -s * 0.05f;
            const glm::vec4 tone = (i % 2 == 0) ? color : Shade(color, 0.8f);
            out.Triangle({x - w * 0.5f, c.y - s * 0.32f + skew},
                         {x + w * 0.5f, c.y - s * 0.32f - skew},
                         {x + w * 0.5f, c.y + s * 0.32f - skew}, tone);
            out.Triangle({x - w * 0.5f, c.y - s * 0.32f + skew},
                         {x + w * 0.5f, c.y + s * 0.32f - skew},
                         {x - w * 0.5f, c.y + s * 0.32f + skew}, tone);
        }
        // The pin has its own red and white and ignores the colour passed in.
        out.Circle(c + glm::vec2(s * 0.05f, s * 0.08f), s * 0.12f, {0.95f, 0.3f, 0.35f, 1.0f});
        out.Triangle(c + glm::vec2(s * 0.05f - s * 0.1f, s * 0.03f),
                     c + glm::vec2(s * 0.15f, s * 0.03f), c + glm::vec2(s * 0.05f, -s * 0.14f),
                     {0.95f, 0.3f, 0.35f, 1.0f});
        out.Circle(c + glm::vec2(s * 0.05f, s * 0.08f), s * 0.045f, glm::vec4(1.0f));
    } else if (name == "sound" || name == "music") {
        if (name == "sound") {
            out.Rect(c + glm::vec2(-s * 0.22f, 0.0f), {s * 0.16f, s * 0.24f}, color, s * 0.02f);
            out.Triangle(c + glm::vec2(-s * 0.2f, 0.0f), c + glm::vec2(s * 0.05f, s * 0.3f),
                         c + glm::vec2(s * 0.05f, -s * 0.3f), color);
            // Two short lines meeting at 0.22 stand in for a curved sound wave.
            out.Line(c + glm::vec2(s * 0.17f, s * 0.14f), c + glm::vec2(s * 0.22f, 0.0f),
                     stroke * 0.8f, color);
            out.Line(c + glm::vec2(s * 0.22f, 0.0f), c + glm::vec2(s * 0.17f, -s * 0.14f),
                     stroke * 0.8f, color);
        } else {
            out.Ellipse(c + glm::vec2(-s * 0.12f, -s * 0.25f), {s * 0.3f, s * 0.22f}, color);
            out.Line(c + glm::vec2(s * 0.02f, -s * 0.24f), c + glm::vec2(s * 0.02f, s * 0.35f),
                     stroke * 0.8f, color);
            out.Line(c + glm::vec2(s * 0.02f, s * 0.35f), c + glm::vec2(s * 0.24f, s * 0.18f),
                     stroke, color);
        }
    } else if (name == "vibration") {
        out.Rect(c, {s * 0.36f, s * 0.62f}, color, s * 0.06f);
        out.Rect(c, {s * 0.26f, s * 0.44f}, light, s * 0.03f);
        // The side's sign mirrors one zigzag to both edges of the phone, swinging between 0.32 and
        // 0.40 from the centre.
        for (float side : {-1.0f, 1.0f}) {
            const float x = c.x + side * s * 0.32f;
            out.Line({x, c.y + s * 0.18f}, {x + side * s * 0.08f, c.y + s * 0.06f}, stroke * 0.6f,
                     color);
            out.Line({x + side * s * 0.08f, c.y + s * 0.06f}, {x, c.y - s * 0.06f}, stroke * 0.6f,
                     color);
            out.Line({x, c.y - s * 0.06f}, {x + side * s * 0.08f, c.y - s * 0.18f}, stroke * 0.6f,
                     color);
        }
    } else if (name == "shop") {
        out.Ring(c + glm::vec2(0.0f, s * 0.15f), s * 0.17f, stroke * 0.7f, dark);
        out.Rect(c + glm::vec2(0.0f, -s * 0.1f), {s * 0.66f, s * 0.52f}, color, s * 0.1f);
        out.Star(c + glm::vec2(0.0f, -s * 0.1f), s * 0.14f, light);
    } else if (name == "gear") {
        // Eight teeth, 45 degrees apart, run from 0.2 to 0.4. The disc of radius 0.3 drawn after
        // them hides their inner ends, so 0.1 of each sticks out.
        for (int i = 0; i < 8; ++i) {
            const float a = Pi * 0.25f * static_cast<float>(i);
            const glm::vec2 d{std::cos(a), std::sin(a)};
            out.Line(c + d * (s * 0.2f), c + d * (s * 0.4f), s * 0.14f, color);
        }
        out.Circle(c, s * 0.3f, color);
        out.Circle(c, s * 0.12f, dark);
    } else if (name == "check") {
        out.Line(c + glm::vec2(-s * 0.3f, 0.0f), c + glm::vec2(-s * 0.08f, -s * 0.24f),
                 stroke * 1.3f, color);
        out.Line(c + glm::vec2(-s * 0.08f, -s * 0.24f), c + glm::vec2(s * 0.32f, s * 0.26f),
                 stroke * 1.3f, color);
    } else if (name == "down") {
        out.Triangle(c + glm::vec2(-s * 0.34f, s * 0.2f), c + glm::vec2(s * 0.34f, s * 0.2f),
                     c + glm::vec2(0.0f, -s * 0.22f), color)
            .cornerRadius = s * 0.05f;
    } else {
        // Nothing has been drawn for an unknown name. Register's callback drops this result, so a
        // name added to Names without a branch here gives an icon that stays blank.
        return false;
    }
    return true;
}

}  // namespace

void Register() {
    for (const char* name : Names) {
        // The callback keeps its own copy of the name, because it runs after this loop has ended;
        // holding a string also saves building one at every draw.
        const std::string iconName = name;
        IconRegistry::Register(iconName, [iconName](VectorDrawList& out, glm::vec2 center,
                                                    float size, glm::vec4 color) {
            DrawIcon(out, iconName, center, size, color);
        });
    }
}

}  // namespace GameIcons
