/*
 * Each builder fills in the fields its kind of shape uses, leaves the rest at their defaults and
 * appends the result to one vector through Add. The reference it returns lets the caller set
 * rotation, clip, softness or fill on the stored shape. FindOpaqueRects reads the list as it
 * stands when called, so such changes have to be made before it. Icons are handed on to
 * IconRegistry together with this list.
 */
#include "platform/render/VectorDrawList.h"

#include "platform/render/IconRegistry.h"

#include <algorithm>
#include <cmath>

// The reference points into the vector, so the next shape added may move the storage and leave it
// dangling. Finish setting up one shape before adding another.
VectorShape& VectorDrawList::Add(const VectorShape& shape) {
    shapes.push_back(shape);
    return shapes.back();
}

// Each shape is judged alone: the results keep the list's order, may overlap and are not merged.
void VectorDrawList::FindOpaqueRects(float minSide, std::vector<glm::vec4>& out) const {
    out.clear();
    for (const VectorShape& s : shapes) {
        // A negative bottom alpha means no gradient, so only the main colour counts. With a
        // gradient, both ends must be opaque.
        const bool isOpaque =
            s.color.a >= 1.0f && (s.bottomColor.a < 0.0f || s.bottomColor.a >= 1.0f);
        if (s.kind != VectorShape::Kind::RoundedRect || !isOpaque || s.rotation != 0.0f ||
            s.softness > 0.0f || s.fillMethod != FillMethod::None) {
            continue;
        }
        // Inside the rounded corners, and a pixel more for the smoothed edge.
        const glm::vec2 half = s.size * 0.5f;
        // A radius beyond half the shorter side is cut to it, which makes a pill or a disc.
        const float radius = std::clamp(s.cornerRadius, 0.0f, std::min(half.x, half.y));
        // At 45 degrees a corner's arc lies radius * (1 - 0.7071) in from both sides. A radius of
        // 10 gives an inset of 2.93 + 1 = 3.93, so a 100 by 50 rectangle from (0, 0) ends up as
        // (4, 4, 96, 46).
        const float inset = radius * (1.0f - 0.70710678f) + 1.0f;
        glm::vec4 r{s.center.x - half.x + inset, s.center.y - half.y + inset,
                    s.center.x + half.x - inset, s.center.y + half.y - inset};
        const glm::vec4& clip = s.clipRect;
        if (clip.z > clip.x && clip.w > clip.y) {
            r = {std::max(r.x, clip.x), std::max(r.y, clip.y), std::min(r.z, clip.z),
                 std::min(r.w, clip.w)};
        }
        // Rounding inwards leaves out pixels that are only partly covered. A shape wholly outside
        // its clip has a negative side here and fails the size test.
        r = {std::ceil(r.x), std::ceil(r.y), std::floor(r.z), std::floor(r.w)};
        if (r.z - r.x >= minSide && r.w - r.y >= minSide) {
            out.push_back(r);
        }
    }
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
    // Nothing is added between the two steps, so the reference is still good. A bottom colour with
    // negative alpha would turn the gradient off again.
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
    // The centre and size stay zero for a segment, so code that places shapes must look at the
    // kind first.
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
    // Changing the thickness of a star later alters how deep its notches are, not an outline.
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
    // The string is copied into the shape, so the caller's may go away before the list is drawn.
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

bool VectorDrawList::HasIcon(const std::string& name) {
    return IconRegistry::Has(name);
}

bool VectorDrawList::Icon(const std::string& name, glm::vec2 center, float size, glm::vec4 color) {
    return IconRegistry::DrawIcon(*this, name, center, size, color);
}
