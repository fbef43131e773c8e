// The parts of the screen a full-screen pass draws around the interface's opaque panels: every
// pixel outside the panels exactly once, none under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/UncoveredArea.h"
#include "platform/render/VectorDrawList.h"

namespace {

// How many of the rectangles cover each whole-pixel cell of a 20x12 area.
std::vector<int> Coverage(const std::vector<glm::vec4>& rects) {
    std::vector<int> count(20 * 12, 0);
    for (const glm::vec4& r : rects) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (r.x <= x && x + 1 <= r.z && r.y <= y && y + 1 <= r.w) {
                    ++count[static_cast<std::size_t>(y * 20 + x)];
                }
            }
        }
    }
    return count;
}

}  // namespace

TEST(UncoveredAreaTest, CoversEveryPixelOutsideTheHolesOnceAndNoneInside) {
    const glm::vec4 area{0.0f, 0.0f, 20.0f, 12.0f};
    struct Case {
        std::string name;
        std::vector<glm::vec4> holes;
        std::size_t mostRects;
    };
    const std::vector<Case> cases = {
        {"no hole", {}, 1},
        {"one in the middle", {{5, 4, 9, 8}}, 4},
        {"a band across the bottom", {{0, 0, 20, 3}}, 1},
        {"three cards side by side", {{1, 1, 6, 4}, {7, 1, 13, 4}, {14, 1, 19, 4}}, 6},
        {"overlapping", {{2, 2, 10, 6}, {6, 4, 14, 9}}, 8},
        {"reaching out of the area", {{-5, -5, 4, 30}}, 1},
        {"outside the area", {{25, 0, 30, 5}}, 1},
        {"empty", {{3, 3, 3, 8}}, 1},
        {"everything", {{-1, -1, 21, 13}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec4> rects;
        UncoveredArea::Find(area, c.holes, rects);
        EXPECT_LE(rects.size(), c.mostRects);
        const std::vector<int> count = Coverage(rects);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                bool isHole = false;
                for (const glm::vec4& h : c.holes) {
                    isHole = isHole || (h.x <= x && x + 1 <= h.z && h.y <= y && y + 1 <= h.w);
                }
                EXPECT_EQ(count[static_cast<std::size_t>(y * 20 + x)], isHole ? 0 : 1)
                    << "at " << x << "," << y;
            }
        }
        for (const glm::vec4& r : rects) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= 20 && r.w <= 12 && r.z > r.x && r.w > r.y);
        }
    }
}

TEST(UncoveredAreaTest, OnlySharpOpaqueUnturnedRectanglesHideWhatIsUnder) {
    struct Case {
        std::string name;
        VectorShape shape;
        bool isHole;
    };
    VectorShape panel;
    panel.center = {100.0f, 60.0f};
    panel.size = {100.0f, 60.0f};
    panel.cornerRadius = 10.0f;
    auto with = [&](auto change) {
        VectorShape s = panel;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"opaque panel", panel, true},
        {"translucent", with([](VectorShape& s) { s.color.a = 0.9f; }), false},
        {"opaque gradient", with([](VectorShape& s) {
             s.bottomColor = {0, 0, 0, 1};
         }),
         true},
        {"fading gradient", with([](VectorShape& s) {
             s.bottomColor = {0, 0, 0, 0.5f};
         }),
         false},
        {"turned", with([](VectorShape& s) { s.rotation = 0.3f; }), false},
        {"soft", with([](VectorShape& s) { s.softness = 4.0f; }), false},
        {"partly filled", with([](VectorShape& s) { s.fillMethod = FillMethod::Horizontal; }),
         false},
        {"ellipse", with([](VectorShape& s) { s.kind = VectorShape::Kind::Ellipse; }), false},
        {"image", with([](VectorShape& s) { s.kind = VectorShape::Kind::Image; }), false},
        {"too thin", with([](VectorShape& s) { s.size.y = 20.0f; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorDrawList list;
        list.Add(c.shape);
        std::vector<glm::vec4> rects;
        list.FindOpaqueRects(24.0f, rects);
        EXPECT_EQ(rects.size(), c.isHole ? 1u : 0u);
    }

    // Inside the rounded corners and the smoothed edge, in whole pixels, cut to the clip.
    VectorDrawList list;
    list.Add(panel);
    list.Add(with([](VectorShape& s) { s.clipRect = {0.0f, 0.0f, 120.0f, 200.0f}; }));
    std::vector<glm::vec4> rects;
    list.FindOpaqueRects(24.0f, rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], glm::vec4(54.0f, 34.0f, 146.0f, 86.0f));
    EXPECT_EQ(rects[1], glm::vec4(54.0f, 34.0f, 120.0f, 86.0f));
}
