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
    // One counter per cell, row by row, so the cell at (x, y) is at y * 20 + x.
    std::vector<int> count(20 * 12, 0);
    for (const glm::vec4& r : rects) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The vec4 holds two corners, low in x and y and high in z and w. A cell counts
                // only if the rectangle covers it whole, which suits the whole-number edges of the
                // cases that use this.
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
        // An upper limit and not the exact count, so a split into fewer rectangles passes too.
        std::size_t mostRects;
    };
    // Three cards need 6: a strip below, a strip above and the four gaps beside and between them.
    // The hole with no width hides nothing, so the area stays in one piece, and a hole larger than
    // the area leaves no rectangle.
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
                // Exact equality catches both faults of a split: 0 in an open cell is a gap, and 2
                // is an overlap.
                EXPECT_EQ(count[static_cast<std::size_t>(y * 20 + x)], isHole ? 0 : 1)
                    << "at " << x << "," << y;
            }
        }
        for (const glm::vec4& r : rects) {
            // The counts above cannot see a rectangle that is empty or sticks out of the area, so
            // that is checked here.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= 20 && r.w <= 12 && r.z > r.x && r.w > r.y);
        }
    }
}

// A mesh reaching into a panel is drawn once in each box: every pixel of it whose centre is
// open gets one box (a pixel in two would be blended twice, one in none would show a gap), and
// none whose centre a panel hides gets one.
TEST(UncoveredAreaTest, ScissorBoxesGiveEachOpenPixelADrawingReachesExactlyOnce) {
    const glm::vec4 area{0.0f, 0.0f, 20.0f, 12.0f};
    // The bounds are the low and high corners of what is drawn, and may have fractions or reach
    // outside the area.
    struct Case {
        std::string name;
        std::vector<glm::vec4> holes;
        glm::vec4 bounds;
    };
    const std::vector<Case> cases = {
        {"three cards, the whole view", {{1, 1, 6, 4}, {7, 1, 13, 4}, {14, 1, 19, 4}}, area},
        {"three cards, a mesh over two",
         {{1, 1, 6, 4}, {7, 1, 13, 4}, {14, 1, 19, 4}},
         {2.3f, 0.4f, 9.6f, 7.2f}},
        {"edges between pixels",
         {{5.25f, 3.5f, 9.75f, 8.4f}, {12.6f, 0.0f, 20.0f, 2.5f}},
         {0.5f, 0.5f, 17.2f, 11.5f}},
        {"inside a hole", {{4, 2, 16, 10}}, {6.2f, 3.1f, 9.9f, 7.0f}},
        {"reaching out of the view", {{4, 2, 16, 10}}, {-30.0f, -8.0f, 50.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec4> parts;
        UncoveredArea::Find(area, c.holes, parts);
        std::vector<glm::ivec4> boxes;
        // Find gives the open parts with whatever edges the holes have; CutToPixels limits them to
        // the bounds and turns them into whole-pixel boxes.
        UncoveredArea::CutToPixels(parts, c.bounds, boxes);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                const glm::vec2 centre{x + 0.5f, y + 0.5f};
                int count = 0;
                for (const glm::ivec4& b : boxes) {
                    // A box is a corner with a width and a height, unlike the parts it was cut
                    // from, which hold two corners.
                    count += (x >= b.x && x < b.x + b.z && y >= b.y && y < b.y + b.w) ? 1 : 0;
                }
                bool isHidden = false;
                for (const glm::vec4& h : c.holes) {
                    // The low edge belongs to the hole and the high edge does not, so a centre
                    // right on an edge has one owner. With a hole from 3.5 to 8.4 in y, row 3
                    // (centre 3.5) is hidden and row 8 (centre 8.5) is open.
                    isHidden = isHidden || (centre.x >= h.x && centre.x < h.z && centre.y >= h.y &&
                                            centre.y < h.w);
                }
                const bool isReached = centre.x >= c.bounds.x && centre.x <= c.bounds.z &&
                                       centre.y >= c.bounds.y && centre.y <= c.bounds.w;
                // Boxes may be rounded outwards, so a pixel within one unit of the bounds may get
                // a box or not, but never two. With a left bound of 2.3, pixel 2 must be drawn,
                // pixel 1 may be and pixel 0 must not.
                const bool isNear = centre.x >= c.bounds.x - 1.0f &&
                                    centre.x <= c.bounds.z + 1.0f &&
                                    centre.y >= c.bounds.y - 1.0f && centre.y <= c.bounds.w + 1.0f;
                if (isHidden || !isNear) {
                    EXPECT_EQ(count, 0) << "at " << x << "," << y;
                } else if (isReached) {
                    EXPECT_EQ(count, 1) << "at " << x << "," << y;
                } else {
                    EXPECT_LE(count, 1) << "at " << x << "," << y;
                }
            }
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
    // Copies the opaque panel and changes one thing, so a row that finds no hole shows which
    // property ruled it out.
    auto with = [&](auto change) {
        VectorShape s = panel;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"opaque panel", panel, true},
        {"translucent", with([](VectorShape& s) { s.color.a = 0.9f; }), false},
        {"opaque gradient", with([](VectorShape& s) {
             // Both ends of the gradient are opaque, so the panel still hides what is under it;
             // the next row fades one end to 0.5 and must not.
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
        // The first argument is the least side worth reporting: the row with a height of 20 falls
        // below 24 and is dropped.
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
    // The panel spans 50 to 150 by 30 to 90, and the result lies 4 pixels inside each edge. A
    // corner of radius 10 alone takes about 2.9 (10 - 10 / 1.414); the smoothed edge and the
    // rounding to whole pixels take the rest.
    EXPECT_EQ(rects[0], glm::vec4(54.0f, 34.0f, 146.0f, 86.0f));
    // The clip ends at x = 120, so only the right edge moves, from 146 to 120.
    EXPECT_EQ(rects[1], glm::vec4(54.0f, 34.0f, 120.0f, 86.0f));
}
