#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/SoftCover.h"

namespace {

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const auto side = [](glm::vec2 o, glm::vec2 u, glm::vec2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool hasNegative = d1 < -1e-6f || d2 < -1e-6f || d3 < -1e-6f;
    const bool hasPositive = d1 > 1e-6f || d2 > 1e-6f || d3 > 1e-6f;
    return !(hasNegative && hasPositive);
}

}  // namespace

// Whatever the size, every point the blob shades (its disc of radius 1) is drawn; a blob of a few
// pixels takes one triangle, a bigger one its square's two.
TEST(SoftCoverTest, CoversTheWholeDiscWithOneTriangleWhenSmallAndTheSquareOtherwise) {
    struct Case {
        float pixelRadius;
        std::size_t corners;
    };
    for (const Case c : {Case{0.5f, 3u}, Case{SoftCover::TrianglePixels - 0.1f, 3u},
                         Case{SoftCover::TrianglePixels, 6u}, Case{40.0f, 6u}}) {
        SCOPED_TRACE(c.pixelRadius);
        std::vector<glm::vec2> cover{{9.0f, 9.0f}};  // appended after what is there
        SoftCover::Append(c.pixelRadius, cover);
        ASSERT_EQ(cover.size(), 1u + c.corners);
        for (int ring = 0; ring <= 20; ++ring) {
            for (int step = 0; step < 90; ++step) {
                const float r = static_cast<float>(ring) / 20.0f;
                const float a = static_cast<float>(step) * 6.2831853f / 90.0f;
                const glm::vec2 p{r * std::cos(a), r * std::sin(a)};
                bool isCovered = false;
                for (std::size_t i = 1; i + 2 < cover.size() && !isCovered; i += 3) {
                    isCovered = InTriangle(p, cover[i], cover[i + 1], cover[i + 2]);
                }
                ASSERT_TRUE(isCovered) << "shaded but not drawn at " << p.x << ", " << p.y;
            }
        }
    }
}

// Out to the shown radius a blob changes a colour of 8 bits by half a step or more, and beyond it
// by less: there it may be left undrawn. Too faint a blob shows nowhere.
TEST(SoftCoverTest, AFaintBlobShowsOnlyOutToWhereItStillChangesAColour) {
    const auto fade = [](float inner, float r) {
        const float t = std::clamp((r - inner) / (1.0f - inner), 0.0f, 1.0f);
        return 1.0f - t * t * (3.0f - 2.0f * t);
    };
    const float halfStep = 0.5f / 255.0f;
    for (const float inner : {0.15f, 0.45f}) {
        for (const float alpha : {1.0f, 0.85f, 0.3f, 0.05f, 0.01f, 0.003f}) {
            SCOPED_TRACE(testing::Message() << "inner " << inner << ", alpha " << alpha);
            const float shown = SoftCover::ShownRadius(inner, alpha);
            ASSERT_GT(shown, inner);
            ASSERT_LE(shown, 1.0f);
            EXPECT_LT(alpha * fade(inner, shown), halfStep);
            EXPECT_GT(alpha * fade(inner, shown - 0.02f), halfStep);
        }
        EXPECT_EQ(SoftCover::ShownRadius(inner, halfStep * 0.9f), 0.0f);
    }
    // A strong blob shows nearly to its rim.
    EXPECT_GT(SoftCover::ShownRadius(0.45f, 1.0f), 0.97f);
}
