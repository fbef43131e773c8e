/*
 * Checks the arithmetic that turns a RectTransform's anchors, pivot, position and size into
 * rectangles, first in canvas units and then in screen pixels. The fixture tests build small
 * hierarchies with the helpers of UiTestScene, close the batch, and then compare the queried
 * rectangles with values worked by hand. The fixture sets the screen to 1080 by 1920, where one
 * canvas unit is one pixel, so a test about pixels has to change Screen itself. The last test
 * needs no scene and covers the line-break markup of Text.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Text.h"

namespace {

// Compares field by field with a float tolerance, so a failure says which of the four numbers is
// off and the remaining ones are still checked.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// One row of the layout table: the inputs set on a RectTransform and the rectangle that must come
// out, with x and y at its bottom-left corner.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // canvas units, directly under the canvas
};

class RectTransformLayout : public UiTestScene {};

// The size is the parent's size times the span between the anchors, plus sizeDelta; the box is
// then placed so that its pivot lands on the anchor plus anchoredPosition. For the top bar the
// width is 1080 * (1 - 0) + 0 = 1080, the height is 1920 * 0 + 200 = 200, and the top edge sits at
// 1920 - 50 = 1870, which puts the bottom at 1670.
TEST_F(RectTransformLayout, AnchorsPivotAndSizeTable) {
    const LayoutCase cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, inward",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {970, 1850, 100, 50}},
        {"pivot shifts the box, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {540, 860, 200, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         {20, 30, 1040, 1860}},
        {"top bar, stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -50},
         {0, 200},
         {0, 1670, 1080, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    // Filled in the order of the table, so index i below pairs a rectangle with its case. The
    // pointers must stay valid while later objects are added.
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : cases) {
        GameObject& object = scene.CreateObject(c.name, &canvas.transform);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        rects.push_back(&rect);
    }
    scene.EndBatch();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectRect(rects[i]->GetCanvasRect(), cases[i].expected);
    }
}

// Covers nesting: a rectangle is resolved against its parent's rectangle, not against the canvas.
// Deep, for example, starts at 100 + 10 + 5 = 115 across and 200 + 10 + 5 = 215 up, through Panel
// and Inset.
TEST_F(RectTransformLayout, ChildrenFollowTheirParentsRectAndScale) {
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = scene.CreateObject("Panel", &canvas.transform);
    Place(panel, 100, 200, 400, 300);
    GameObject& inset = scene.CreateObject("Inset", &panel.transform);
    inset.AddComponent<RectTransform>().Stretch(10.0f);
    GameObject& corner = scene.CreateObject("Corner", &panel.transform);
    RectTransform& cornerRect = corner.AddComponent<RectTransform>();
    // Pinned to the panel's top-right corner at (500, 500). The pivot is left at its default, the
    // centre, so a 20 by 20 box starts at 490 on both axes.
    cornerRect.SetAnchors({1, 1}, {1, 1});
    cornerRect.sizeDelta = {20, 20};
    GameObject& deep = scene.CreateObject("Deep", &inset.transform);
    Place(deep, 5, 5, 10, 10);
    // A scaled parent scales its children about its own pivot.
    GameObject& scaled = scene.CreateObject("Scaled", &canvas.transform);
    RectTransform& scaledRect = scaled.AddComponent<RectTransform>();
    // With default anchors and pivot the box is centred on (540, 960). Doubling it about that
    // point gives 200 by 200 from (440, 860), and the child's 10 units become 20.
    scaledRect.sizeDelta = {100, 100};
    scaled.transform.localScale = {2.0f, 2.0f, 1.0f};
    GameObject& scaledChild = scene.CreateObject("ScaledChild", &scaled.transform);
    Place(scaledChild, 0, 0, 10, 10);
    scene.EndBatch();

    ExpectRect(inset.GetComponent<RectTransform>()->GetCanvasRect(), {110, 210, 380, 280});
    ExpectRect(cornerRect.GetCanvasRect(), {490, 490, 20, 20});
    ExpectRect(deep.GetComponent<RectTransform>()->GetCanvasRect(), {115, 215, 10, 10});
    ExpectRect(scaledRect.GetCanvasRect(), {440, 860, 200, 200});
    ExpectRect(scaledChild.GetComponent<RectTransform>()->GetCanvasRect(), {440, 860, 20, 20});
}

TEST_F(RectTransformLayout, CanvasMapsOntoTheWholeScreen) {
    struct ScreenCase {
        int width, height;
        Rect expected;
    };
    const ScreenCase screens[] = {
        {1080, 1920, {100, 200, 400, 300}},
        {540, 960, {50, 100, 200, 150}},
    };
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& box = MakeBox("Box", canvas, 100, 200, 400, 300);
    scene.EndBatch();
    const RectTransform& rect = *box.GetComponent<RectTransform>();
    for (const ScreenCase& s : screens) {
        SCOPED_TRACE(s.width);
        // The size changes after the layout was built and queried, so the second pass fails if a
        // screen rectangle is kept from the first. At 540 by 960 the scale is 0.5 and x 100
        // becomes 50.
        Screen::width = s.width;
        Screen::height = s.height;
        ExpectRect(rect.GetScreenRect(), s.expected);
        // One pixel to either side of the left edge, at the same height, so x alone decides the
        // hit.
        const glm::vec2 inside{s.expected.x + 1.0f, s.expected.y + 1.0f};
        const glm::vec2 outside{s.expected.x - 1.0f, s.expected.y + 1.0f};
        EXPECT_TRUE(rect.ContainsScreenPoint(inside));
        EXPECT_FALSE(rect.ContainsScreenPoint(outside));
    }
}

// Position tweens and spawning at a position move the Transform; the layout must follow, and a
// laid-out widget's Transform position must be where it is drawn (a marker for such moves).
TEST_F(RectTransformLayout, TransformPositionMirrorsTheLayout) {
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& marker = MakeBox("Marker", canvas, 600, 300, 100, 100);
    GameObject& mover = MakeBox("Mover", canvas, 0, 0, 100, 100);
    scene.EndBatch();

    // Read before the mover is touched, because this position is what the mover is sent to.
    const glm::vec3 markerPosition = marker.transform.GetPosition();
    EXPECT_FLOAT_EQ(markerPosition.x, 600.0f);  // the pivot (bottom left here)
    EXPECT_FLOAT_EQ(markerPosition.y, 300.0f);

    mover.transform.SetPosition(markerPosition);
    RectTransform& moverRect = *mover.GetComponent<RectTransform>();
    ExpectRect(moverRect.GetCanvasRect(), {600, 300, 100, 100});
    // The move has to be written back into anchoredPosition. The mover is pinned to the canvas's
    // bottom-left corner with its pivot there too, so both numbers are equal.
    EXPECT_FLOAT_EQ(moverRect.anchoredPosition.x, 600.0f);

    // And the other way round: setting the anchored position moves the Transform.
    moverRect.anchoredPosition = {50, 60};
    ExpectRect(moverRect.GetCanvasRect(), {50, 60, 100, 100});
    EXPECT_FLOAT_EQ(mover.transform.GetPosition().y, 60.0f);
}

// Markers at the edges and next to each other are replaced one for one, while other tags and a
// marker without its closing bracket pass through unchanged.
TEST(TextLineBreaks, ExpandsEveryBreakMarker) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"no breaks", "no breaks"},
        {"12<br>1,000", "12\n1,000"},
        {"<br>", "\n"},
        {"a<br><br>b", "a\n\nb"},
        {"<br>edge<br>", "\nedge\n"},
        {"<b>not a break</b><br", "<b>not a break</b><br"},
    };
    for (const auto& [markup, expected] : cases) {
        EXPECT_EQ(Text::ExpandLineBreaks(markup), expected) << markup;
    }
}

}  // namespace
