/*
 * Checks that UiPainter turns interface items into the right VectorDrawList shapes. A fixture
 * keeps one Image and one Text component in a live engine scene; a test sets their fields, wraps
 * them in a UiDrawItem, appends that to an empty list and reads the shapes back. The debug
 * controls go through the same kind of list by a separate call. The last test needs no engine: it
 * asks for the triangles that cover a shape and compares them, point by point, with distance
 * functions that tell where the shape is shaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/IconRegistry.h"
#include "platform/render/UiPainter.h"
#include "platform/render/VectorDrawList.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The engine owns the scene the two components live in, so image and text are plain pointers that
// stay valid only as long as the engine does.
class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        engine->LoadScene([](Scene&) {});
        Scene& scene = engine->GetScene();
        scene.BeginBatch();
        GameObject& a = scene.CreateObject("Image");
        image = &a.AddComponent<Image>();
        GameObject& b = scene.CreateObject("Text");
        text = &b.AddComponent<Text>();
        scene.EndBatch();
    }
    // The item points at the shared image, so the component's fields must be set before AppendUi
    // reads them. The default scale of 0.5 means two canvas units to a pixel.
    UiDrawItem ImageItem(Rect rect, glm::vec4 tint = glm::vec4(1.0f), float scale = 0.5f) {
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Image;
        item.image = image;
        item.screenRect = rect;
        item.tint = tint;
        item.screenScale = scale;
        return item;
    }
    std::unique_ptr<Engine> engine;
    Image* image = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(UiPainterTest, ImagesKeepTheirRectTintAndFill) {
    image->color = {1.0f, 0.5f, 0.2f, 1.0f};
    image->shape = Image::ImageShape::RoundedRect;
    image->cornerRadius = 40.0f;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    image->fillOrigin = 2;
    image->isFillClockwise = false;
    VectorDrawList list;
    UiPainter::AppendUi({ImageItem({10.0f, 20.0f, 200.0f, 100.0f}, {0.5f, 0.5f, 0.5f, 0.5f})},
                        list);
    ASSERT_EQ(list.shapes.size(), 1u);
    const VectorShape& s = list.shapes[0];
    EXPECT_EQ(s.kind, VectorShape::Kind::RoundedRect);
    // The rect is a corner and a size, while a shape is placed by its centre: 10 + 200 / 2 = 110
    // and 20 + 100 / 2 = 70.
    EXPECT_EQ(s.center, glm::vec2(110.0f, 70.0f));
    EXPECT_EQ(s.size, glm::vec2(200.0f, 100.0f));
    // Colour and tint multiply channel by channel, alpha too: 0.5 * 0.5 = 0.25 for green and 0.2 *
    // 0.5 = 0.1 for blue.
    EXPECT_EQ(s.color, glm::vec4(0.5f, 0.25f, 0.1f, 0.5f));  // a pressed or disabled tint
    EXPECT_FLOAT_EQ(s.cornerRadius, 20.0f);                  // canvas units to pixels
    EXPECT_EQ(s.fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(s.fillAmount, 0.25f);
    EXPECT_EQ(s.fillOrigin, 2);
    EXPECT_FALSE(s.isFillClockwise);
}

TEST_F(UiPainterTest, ShapesIconsAndTexturesBecomeTheRightPrimitives) {
    // An icon may draw several shapes, so a case names just the kind of the first one.
    struct Case {
        Image::ImageShape shape;
        const char* icon;
        int texture;
        VectorShape::Kind first;
    };
    // A plain rect has no kind of its own and comes out as a RoundedRect. In the last row a
    // texture id of 0 or more wins over the shape and gives an Image.
    const Case cases[] = {
        {Image::ImageShape::Rect, "", -1, VectorShape::Kind::RoundedRect},
        {Image::ImageShape::Circle, "", -1, VectorShape::Kind::Ellipse},
        {Image::ImageShape::Ring, "", -1, VectorShape::Kind::Ring},
        {Image::ImageShape::Icon, "arrow", -1, VectorShape::Kind::Triangle},
        {Image::ImageShape::Rect, "", 7, VectorShape::Kind::Image},
    };
    // The engine draws only the icons registered with it.
    IconRegistry::Register("arrow", [](VectorDrawList& out, glm::vec2 c, float size,
                                       glm::vec4 color) {
        // One triangle is enough to prove that the painter found this callback by the name in
        // iconName.
        out.Triangle(c, c + glm::vec2(size * 0.5f, 0.0f), c + glm::vec2(0.0f, size * 0.5f), color);
    });
    // The image is shared by the cases, so shape, icon and texture are all set on each pass and
    // nothing carries over from the one before.
    for (const Case& c : cases) {
        image->shape = c.shape;
        image->iconName = c.icon;
        image->textureId = c.texture;
        VectorDrawList list;
        UiPainter::AppendUi({ImageItem({0.0f, 0.0f, 100.0f, 60.0f})}, list);
        ASSERT_FALSE(list.shapes.empty());
        EXPECT_EQ(list.shapes[0].kind, c.first);
        if (c.shape == Image::ImageShape::Circle || c.shape == Image::ImageShape::Ring) {
            // The diameter is the shorter side of the 100 by 60 rect.
            EXPECT_EQ(list.shapes[0].size, glm::vec2(60.0f));  // round in a wide rect
        }
        if (c.texture >= 0) {
            EXPECT_EQ(list.shapes[0].textureId, c.texture);
        }
    }
}

TEST_F(UiPainterTest, TextBreaksLinesAndScalesToPixels) {
    // The markup break must reach the shape as a newline, within one text shape and not as two.
    text->text = "Level<br>Complete";
    text->fontSize = 60.0f;
    text->alignment = Text::TextAlign::Right;
    text->verticalAlignment = Text::VerticalAlign::Top;
    text->outlineWidth = 4.0f;
    text->outlineColor = {0.0f, 0.0f, 1.0f, 1.0f};
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.text = text;
    item.screenRect = {0.0f, 0.0f, 300.0f, 100.0f};
    // The scale applies to the font size and to the outline, which the shape keeps in thickness:
    // 60 * 0.5 = 30 and 4 * 0.5 = 2.
    item.screenScale = 0.5f;
    VectorDrawList list;
    UiPainter::AppendUi({item}, list);
    ASSERT_EQ(list.shapes.size(), 1u);
    const VectorShape& s = list.shapes[0];
    EXPECT_EQ(s.text, "Level\nComplete");
    EXPECT_FLOAT_EQ(s.fontSize, 30.0f);
    EXPECT_EQ(s.align, TextAlign::Right);
    EXPECT_EQ(s.verticalAlign, TextVerticalAlign::Top);
    EXPECT_FLOAT_EQ(s.thickness, 2.0f);
    EXPECT_EQ(s.outlineColor, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The item still points at the same component, so clearing its string is enough to change what
    // the item draws. An empty text must add no shape at all.
    text->text.clear();
    list.Clear();
    UiPainter::AppendUi({item}, list);
    EXPECT_TRUE(list.shapes.empty());
}

TEST_F(UiPainterTest, DebugControlsAreLaidOutFromTheTopLeft) {
    DebugGui gui;
    gui.SetVisible(true);
    gui.Box({0.0f, 0.0f, 200.0f, 100.0f}, "Debug");
    gui.Button({10.0f, 30.0f, 100.0f, 20.0f}, "Add money");
    VectorDrawList list;
    // Controls are measured down from the top and shapes up from the bottom, so the screen height
    // flips y. The box centre is 960 - 50 = 910; the button, 30 down and 20 high, is at 960 - 40 =
    // 920. The button's label follows its panel in the list.
    UiPainter::AppendDebugGui(gui, 960.0f, list);
    ASSERT_EQ(list.shapes.size(), 4u);
    EXPECT_EQ(list.shapes[0].center, glm::vec2(100.0f, 910.0f));
    EXPECT_EQ(list.shapes[2].center, glm::vec2(60.0f, 920.0f));
    EXPECT_EQ(list.shapes[3].text, "Add money");
}

namespace {

// The shape shader's distances, to find every pixel it shades.
float RoundBoxDistance(glm::vec2 p, glm::vec2 b, float r) {
    // q is measured from the centre of the corner's arc. The result is negative inside, zero on
    // the edge and positive outside: with b = (10, 10), r = 4 and p = (10, 0), q is (4, -6) and
    // the distance 4 + 0 - 4 = 0.
    const glm::vec2 q = glm::abs(p) - b + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// An estimate that is negative inside and zero on the edge, where k0 is 1. For a circle of radius
// r it is exact, since k0 * (k0 - 1) / k1 reduces to |p| - r.
float EllipseDistance(glm::vec2 p, glm::vec2 ab) {
    ab = glm::max(ab, glm::vec2(1e-3f));
    const float k0 = glm::length(p / ab);
    const float k1 = glm::length(p / (ab * ab));
    // At the centre k0 and k1 both go to zero, so the quotient is replaced by the depth to the
    // nearest edge.
    return k1 < 1e-5f ? -std::min(ab.x, ab.y) : k0 * (k0 - 1.0f) / k1;
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// turns. The small tolerance counts points on an edge as inside, so a seam between two triangles
// does not look like a gap.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    const float d0 = cross(b - a, p - a);
    const float d1 = cross(c - b, p - b);
    const float d2 = cross(a - c, p - c);
    return (d0 >= -1e-3f && d1 >= -1e-3f && d2 >= -1e-3f) ||
           (d0 <= 1e-3f && d1 <= 1e-3f && d2 <= 1e-3f);
}

}  // namespace

TEST(UiPainterCoverTest, TheTrianglesCoverEveryPixelTheShapeShadesAndStayInItsBox) {
    struct Case {
        const char* name;
        bool isEllipse;
        glm::vec2 half;
        float radius;
        float softness;
        bool isAligned;
        bool hugs;  // round shapes large enough leave their corners out
    };
    const Case cases[] = {
        {"big circle", true, {46.0f, 46.0f}, 0.0f, 0.0f, true, true},
        {"button circle", true, {37.5f, 37.5f}, 0.0f, 0.0f, true, true},
        {"soft glow", true, {60.0f, 60.0f}, 0.0f, 12.0f, true, true},
        {"wide ellipse", true, {120.0f, 45.0f}, 0.0f, 0.0f, true, true},
        {"rotated tall ellipse", true, {40.0f, 90.0f}, 0.0f, 0.0f, false, true},
        {"round square", false, {60.0f, 60.0f}, 60.0f, 0.0f, true, true},
        {"pill", false, {135.0f, 34.0f}, 34.0f, 0.0f, true, true},
        {"card", false, {82.5f, 100.0f}, 22.0f, 0.0f, true, false},
        {"small dot", true, {6.0f, 6.0f}, 0.0f, 0.0f, true, false},
    };
    // The centre lies off the pixel grid on both axes. It is passed for aligned shapes, and null
    // for the rotated one.
    const glm::vec2 centre{95.3f, 148.7f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cover may reach this far beyond the shape: the soft glow gets 1.5 + 12 = 13.5, so
        // its box extends 73.5 from the centre.
        const float margin = 1.5f + c.softness;
        std::vector<glm::vec2> cover;
        UiPainter::CoverTriangles(c.isEllipse, c.half, c.radius, margin,
                                  c.isAligned ? &centre : nullptr, cover);
        ASSERT_EQ(cover.size() % 3, 0u);
        const glm::vec2 extent = c.half + glm::vec2(margin);
        float area = 0.0f;
        for (std::size_t i = 0; i < cover.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_LE(std::fabs(cover[i + k].x), extent.x + 1e-4f);
                EXPECT_LE(std::fabs(cover[i + k].y), extent.y + 1e-4f);
            }
            const glm::vec2 u = cover[i + 1] - cover[i];
            const glm::vec2 v = cover[i + 2] - cover[i];
            // Twice the signed area. Requiring it to be positive for each triangle also keeps the
            // sum honest, since areas of opposite sign would cancel.
            const float twice = u.x * v.y - u.y * v.x;
            EXPECT_GT(twice, 0.0f) << "every triangle turns the same way";
            area += twice * 0.5f;
        }
        // As the vertices stay within this box, a total above its area can only come from overlap.
        // A shape that hugs must save more than one square pixel; the others must fill the box.
        const float box = 4.0f * extent.x * extent.y;
        EXPECT_LE(area, box + 1e-2f) << "triangles overlap";
        if (c.hugs) {
            EXPECT_LT(area, box - 1.0f);
        } else {
            EXPECT_NEAR(area, box, 1e-2f);
        }
        // Shaded where the alpha is above zero, with the widest pixel footprint (rotated 45
        // degrees) the shader can see.
        const float reach = 0.5f * (1.4142f + c.softness);
        for (float y = -extent.y; y <= extent.y; y += 0.25f) {
            for (float x = -extent.x; x <= extent.x; x += 0.25f) {
                const glm::vec2 p{x, y};
                const float d =
                    c.isEllipse ? EllipseDistance(p, c.half)
                                : RoundBoxDistance(
                                      p, c.half, std::min(c.radius, std::min(c.half.x, c.half.y)));
                // Beyond this distance the alpha is zero, so the cover is free to leave the point
                // out. For a hard edge the reach is 0.5 * 1.4142, about 0.71 pixels.
                if (d >= reach) {
                    continue;
                }
                bool isCovered = false;
                for (std::size_t i = 0; i < cover.size() && !isCovered; i += 3) {
                    isCovered = InTriangle(p, cover[i], cover[i + 1], cover[i + 2]);
                }
                // An assert, so the first gap ends the test and the quarter-pixel scan does not
                // report thousands of them.
                ASSERT_TRUE(isCovered) << "shaded but not drawn at " << x << ", " << y;
            }
        }
    }
}
