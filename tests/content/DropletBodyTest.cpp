#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/DropletBody.h"

namespace {

constexpr float Radius = 0.44f;
constexpr float Height = 1.0f;

// The body's outline on its +X side, (distance from the axis, height), bottom to top.
std::vector<glm::vec2> Outline(const Mesh& mesh) {
    std::vector<glm::vec2> outline;
    const SubMesh body = mesh.GetSubMesh(0);
    for (std::uint32_t i = body.firstIndex; i < body.firstIndex + body.indexCount; ++i) {
        const glm::vec3 p = mesh.positions[mesh.indices[i]];
        if (std::abs(p.z) < 1e-5f && p.x >= -1e-6f &&
            std::none_of(outline.begin(), outline.end(),
                         [&](const glm::vec2& q) { return std::abs(q.y - p.y) < 1e-6f; })) {
            outline.push_back({std::max(p.x, 0.0f), p.y});
        }
    }
    std::sort(outline.begin(), outline.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.y < b.y; });
    return outline;
}

}  // namespace

// A plain body gets its rings where the teardrop bends, as few as keep the outline within the
// error asked for: inside the true curve by at most that, outside it by at most a quarter (what
// sits on the body must not sink into it), and with the true curve's normals.
TEST(DropletBodyTest, RingsPlacedAlongTheCurveKeepTheOutlineWithinTheErrorAskedFor) {
    for (const float error : {1.1f / 72.0f, 1.1f / 100.0f, 0.005f}) {
        SCOPED_TRACE(error);
        const Mesh plain =
            DropletBody::Make(Radius, Height, DropletBody::Detail{12, 0, 6, 4, error});
        ASSERT_TRUE(plain.IsValid());
        EXPECT_TRUE(plain.isClosed);
        const std::vector<glm::vec2> outline = Outline(plain);
        ASSERT_GE(outline.size(), 4u);
        EXPECT_NEAR(outline.front().y, 0.0f, 1e-5f);
        EXPECT_NEAR(outline.back().y, Height, 1e-5f);
        for (std::size_t i = 1; i < outline.size(); ++i) {
            const glm::vec2 a = outline[i - 1];
            const glm::vec2 b = outline[i];
            for (int k = 1; k < 16; ++k) {
                const float f = static_cast<float>(k) / 16.0f;
                const glm::vec2 p = a + (b - a) * f;
                const float inside = DropletBody::RadiusAt(Radius, Height, p.y) - p.x;
                // Measured across, which is never less than the distance to the curve.
                const float slope = std::abs(b.x - a.x) / std::max(b.y - a.y, 1e-6f);
                const float allowance = std::sqrt(1.0f + slope * slope) + 0.02f;
                EXPECT_LE(inside, error * Height * allowance) << "at height " << p.y;
                EXPECT_LE(-inside, error * Height * 0.25f * allowance) << "at height " << p.y;
            }
        }
        // Fewer rings than even spacing needs for the same error (the finest uniform body's
        // rings, 20, stray about a quarter of a percent of the height).
        if (error > 0.01f) {
            EXPECT_LE(outline.size(), 8u);
        }
        // The normals are the curve's: as the finest body's nearby.
        const Mesh fine = DropletBody::Make(Radius, Height, 28, 200);
        const SubMesh body = plain.GetSubMesh(0);
        for (std::uint32_t k = body.firstIndex; k < body.firstIndex + body.indexCount; ++k) {
            const glm::vec3 p = plain.positions[plain.indices[k]];
            const glm::vec3 n = plain.normals[plain.indices[k]];
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
            if (p.y < 0.02f * Height || p.y > 0.98f * Height) {
                continue;  // the poles
            }
            float nearest = 1e9f;
            glm::vec3 expected{0.0f};
            const SubMesh fineBody = fine.GetSubMesh(0);
            for (std::uint32_t j = fineBody.firstIndex;
                 j < fineBody.firstIndex + fineBody.indexCount; ++j) {
                const float d = glm::length(fine.positions[fine.indices[j]] - p);
                if (d < nearest) {
                    nearest = d;
                    expected = fine.normals[fine.indices[j]];
                }
            }
            ASSERT_GT(glm::dot(n, expected), 0.99f) << "at " << p.x << ", " << p.y << ", " << p.z;
        }
    }
}
