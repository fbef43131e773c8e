#include "platform/render/SoftCover.h"

#include <algorithm>
#include <cmath>

void SoftCover::Append(float pixelRadius, std::vector<glm::vec2>& out) {
    if (pixelRadius < TrianglePixels) {
        // The equilateral triangle the disc fits in exactly: its corners twice the radius out.
        out.push_back({0.0f, 2.0f});
        out.push_back({-1.7320508f, -1.0f});
        out.push_back({1.7320508f, -1.0f});
        return;
    }
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    out.insert(out.end(), corners, corners + 6);
}

float SoftCover::ShownRadius(float inner, float alpha) {
    // Half a step of 8 bits: a blend by less rounds back to the colour that was there.
    constexpr float HalfStep = 0.5f / 255.0f;
    if (alpha <= HalfStep) {
        return 0.0f;
    }
    // The fade is 1 - smoothstep(inner, 1, r); it is HalfStep / alpha where smoothstep is s.
    const float s = 1.0f - HalfStep / alpha;
    // The smoothstep's inverse, 0.5 - sin(asin(1 - 2s) / 3), and a hundredth more for rounding.
    const float t = 0.5f - std::sin(std::asin(std::clamp(1.0f - 2.0f * s, -1.0f, 1.0f)) / 3.0f);
    return std::min(inner + (1.0f - inner) * t + 0.01f, 1.0f);
}
