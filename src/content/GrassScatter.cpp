/*
 * Turns an area into a blade count and appends that many randomly varied blades to the caller's
 * vector, leaving what is already there. Each call seeds one random stream, from which both the
 * roots and the blades' looks are drawn in turn, so an added, removed or reordered draw changes
 * every blade after it.
 */
#include "content/GrassScatter.h"

#include <algorithm>

#include "platform/path/VertexPath.h"

namespace {

constexpr float Pi = 3.14159265f;

// A small generator of its own (xorshift), so the library's distributions cannot differ.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        // Shifts and xors of zero give zero, so a zero state would repeat forever.
        if (state == 0) {
            state = 1;
        }
    }
    float Next() {  // in [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits over 2^24 fit a float exactly, so the largest result is
        // 16777215/16777216 and never rounds up to 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state;
};

GrassPhysics::Blade MakeBlade(Scatter& scatter, const glm::vec3& root, float bladeHeight) {
    GrassPhysics::Blade blade;
    blade.root = root;
    blade.height = bladeHeight * scatter.Between(0.65f, 1.25f);
    blade.facing = scatter.Between(0.0f, Pi);
    blade.shade = scatter.Between(0.78f, 1.12f);
    blade.phase = scatter.Between(0.0f, 2.0f * Pi);
    blade.width = bladeHeight * scatter.Between(0.16f, 0.24f);
    return blade;
}

int CountFor(float area, float bladesPerSquareUnit) {
    // Rounds to the nearest whole blade: an area of 0.01 at 60 per unit gives 0.6, so one blade. A
    // negative area gives none.
    return std::max(0, static_cast<int>(area * bladesPerSquareUnit + 0.5f));
}

}  // namespace

namespace GrassScatter {

void AlongTrack(const std::vector<glm::vec3>& points, float width, float bladeHeight,
                float bladesPerSquareUnit, std::uint32_t seed,
                std::vector<GrassPhysics::Blade>& out) {
    if (points.size() < 2 || width <= 0.0f) {
        return;
    }
    Scatter scatter(seed);
    const VertexPath curve(points, false, 16);
    const float length = curve.GetLength();
    const int count = CountFor(length * width, bladesPerSquareUnit);
    for (int i = 0; i < count; ++i) {
        const float along = scatter.Next() * length;
        const glm::vec3 at = curve.GetPointAtDistance(along, EndOfPathInstruction::Stop);
        // The track's direction comes from points 0.05 to either side; at the ends one of them is
        // clamped to the curve.
        const glm::vec3 ahead =
            curve.GetPointAtDistance(std::min(along + 0.05f, length), EndOfPathInstruction::Stop);
        const glm::vec3 behind =
            curve.GetPointAtDistance(std::max(along - 0.05f, 0.0f), EndOfPathInstruction::Stop);
        glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ahead - behind);
        // Where the track runs straight up or the two points coincide, the cross product vanishes
        // and cannot be normalised, so the x axis stands in.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
        // The sum of two draws favours the middle: 0.25 and 0.5 on a strip 2 wide give -0.25, and
        // the offset never passes half the width.
        const float across = (scatter.Next() + scatter.Next() - 1.0f) * width * 0.5f;
        out.push_back(MakeBlade(scatter, at + side * across, bladeHeight));
    }
}

void InRectangle(const glm::vec3& centre, const glm::vec2& size, float bladeHeight,
                 float bladesPerSquareUnit, std::uint32_t seed,
                 std::vector<GrassPhysics::Blade>& out) {
    Scatter scatter(seed);
    const int count = CountFor(size.x * size.y, bladesPerSquareUnit);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 root = centre + glm::vec3(scatter.Between(-0.5f, 0.5f) * size.x, 0.0f,
                                                  scatter.Between(-0.5f, 0.5f) * size.y);
        out.push_back(MakeBlade(scatter, root, bladeHeight));
    }
}

}  // namespace GrassScatter
