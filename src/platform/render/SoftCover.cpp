#include "platform/render/SoftCover.h"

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
