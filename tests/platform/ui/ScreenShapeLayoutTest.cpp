// The interface on screens of every shape: the reference canvas fits the safe area on its limiting
// side, widgets pinned to an edge keep to that edge inside the safe-area insets, backdrops reach
// the screen's edges, and a touch hits what is drawn where it is drawn.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/ScreenShape.h"
#include "platform/ui/UiTestScene.h"

namespace {

struct ShapeCase {
    const char* name;
    ScreenShape shape;
    float scale;  // pixels per canvas unit
    // Where the centres of the corner buttons are drawn, in pixels from the bottom left.
    glm::vec2 gear, shop, map;
};

// Worked by hand: the scale is the smaller of the safe area's width over 1080 and its height over
// 1920; the gear sits 90, 105 in from the safe top left, the shop 110, 560 in from the safe bottom
// left, the map 110, 560 in from the safe bottom right.
const ShapeCase Shapes[] = {
    {"9:16", {540, 960, {}}, 0.5f, {45.0f, 907.5f}, {55.0f, 280.0f}, {485.0f, 280.0f}},
    {"19.5:9", {1080, 2340, {}}, 1.0f, {90.0f, 2235.0f}, {110.0f, 560.0f}, {970.0f, 560.0f}},
    {"19.5:9 with a notch and a home bar",
     {1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}},
     1.0f,
     {90.0f, 2103.0f},
     {110.0f, 623.0f},
     {970.0f, 623.0f}},
    {"19.5:9 on its side with a notch",
     {2340, 1080, {0.0f, 63.0f, 132.0f, 132.0f}},
     0.5296875f,
     {179.671875f, 1024.3828125f},
     {190.265625f, 359.625f},
     {2149.734375f, 359.625f}},
    {"wide window",
     {1920, 1080, {}},
     0.5625f,
     {50.625f, 1020.9375f},
     {61.875f, 315.0f},
     {1858.125f, 315.0f}},
};

class ScreenShapeLayoutTest : public UiTestScene {
protected:
    void TearDown() override {
        Screen::SetShape({});
        UiTestScene::TearDown();
    }

    // A widget pinned to a point of the canvas, its centre `position` away from that point.
    Button& Pinned(const char* name, glm::vec2 anchor, glm::vec2 position, float size) {
        GameObject& object = scene.CreateObject(name, &canvas->transform);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.anchoredPosition = position;
        rect.sizeDelta = {size, size};
        Image& face = object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.targetGraphic = &face;
        button.onClick.Join([this, name] { clicked.push_back(name); });
        return button;
    }

    void Build() {
        scene.BeginBatch();
        canvas = &MakeCanvas("Canvas");
        backdrop = &scene.CreateObject("Backdrop", &canvas->transform);
        RectTransform& cover = backdrop->AddComponent<RectTransform>();
        cover.Stretch();
        cover.coversInsets = true;
        backdrop->AddComponent<Image>().raycastTarget = false;
        group = &scene.CreateObject("Group", &canvas->transform);
        group->AddComponent<RectTransform>().Stretch();
        gear = &Pinned("Gear", {0.0f, 1.0f}, {90.0f, -105.0f}, 120.0f);
        shop = &Pinned("Shop", {0.0f, 0.0f}, {110.0f, 560.0f}, 150.0f);
        map = &Pinned("Map", {1.0f, 0.0f}, {-110.0f, 560.0f}, 150.0f);
        middle = &Pinned("Middle", {0.5f, 0.5f}, {0.0f, 0.0f}, 200.0f);
        scene.EndBatch();
    }

    // The rectangle the interface pass draws an object's image in.
    Rect Drawn(const GameObject& object) {
        std::vector<UiDrawItem> items;
        ui.CollectDrawList(scene, items);
        for (const UiDrawItem& item : items) {
            if (item.image != nullptr && &item.image->GetGameObject() == &object) {
                return item.screenRect;
            }
        }
        ADD_FAILURE() << object.name << " is not drawn";
        return {};
    }

    GameObject* canvas = nullptr;
    GameObject* backdrop = nullptr;
    GameObject* group = nullptr;
    Button* gear = nullptr;
    Button* shop = nullptr;
    Button* map = nullptr;
    Button* middle = nullptr;
    std::vector<std::string> clicked;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

TEST_F(ScreenShapeLayoutTest, WidgetsKeepToTheirEdgesInsideTheSafeAreaAndBackdropsFillTheScreen) {
    Build();
    for (const ShapeCase& c : Shapes) {
        SCOPED_TRACE(c.name);
        Screen::SetShape(c.shape);
        const float w = static_cast<float>(c.shape.width);
        const float h = static_cast<float>(c.shape.height);
        const ScreenShape::Insets& in = c.shape.safeInsets;
        EXPECT_FLOAT_EQ(RectTransform::CanvasScale(), c.scale);

        const Rect gearRect = Drawn(gear->GetGameObject());
        ExpectNear(gearRect.Center(), c.gear, "gear");
        EXPECT_NEAR(gearRect.width, 120.0f * c.scale, 0.01f) << "the same scale on both axes";
        EXPECT_NEAR(gearRect.height, 120.0f * c.scale, 0.01f);
        ExpectNear(Drawn(shop->GetGameObject()).Center(), c.shop, "shop");
        ExpectNear(Drawn(map->GetGameObject()).Center(), c.map, "map");
        ExpectNear(Drawn(middle->GetGameObject()).Center(),
                   {(in.left + w - in.right) * 0.5f, (in.bottom + h - in.top) * 0.5f},
                   "the middle of the safe area");

        const Rect groupRect = group->GetComponent<RectTransform>()->GetScreenRect();
        ExpectNear(groupRect.Min(), {in.left, in.bottom}, "a stretched group fills the safe area");
        ExpectNear(groupRect.Max(), {w - in.right, h - in.top}, "a stretched group's top right");
        const Rect cover = Drawn(*backdrop);
        ExpectNear(cover.Min(), {0.0f, 0.0f}, "the backdrop reaches the bottom left corner");
        ExpectNear(cover.Max(), {w, h}, "the backdrop reaches the top right corner");
    }
}

TEST_F(ScreenShapeLayoutTest, ATouchHitsTheWidgetWhereItIsDrawnOnEveryShape) {
    Build();
    for (const ShapeCase& c : Shapes) {
        SCOPED_TRACE(c.name);
        Screen::SetShape(c.shape);
        for (Button* button : {gear, shop, map, middle}) {
            const Rect drawn = Drawn(button->GetGameObject());
            clicked.clear();
            Tap(drawn.Center());
            Tap({drawn.x - 1.0f, drawn.Center().y});
            Tap({drawn.Center().x, drawn.y + drawn.height + 1.0f});
            ASSERT_EQ(clicked.size(), 1u) << button->GetGameObject().name
                                          << ": a tap inside clicks, one a pixel outside does not";
            EXPECT_EQ(clicked[0], button->GetGameObject().name);
        }
        // The inset strips belong to a backdrop that takes touches, not to what lies behind.
        backdrop->GetComponent<Image>()->raycastTarget = true;
        const float h = static_cast<float>(c.shape.height);
        EXPECT_TRUE(ui.IsPointerOverUI(scene, {1.0f, h - 1.0f}));
        EXPECT_TRUE(ui.IsPointerOverUI(scene, {static_cast<float>(c.shape.width) - 1.0f, 1.0f}));
        backdrop->GetComponent<Image>()->raycastTarget = false;
        EXPECT_FALSE(ui.IsPointerOverUI(scene, {1.0f, h - 1.0f}));
    }
}

// A point on the screen and back through the canvas lands where it started.
TEST_F(ScreenShapeLayoutTest, ScreenAndCanvasPointsMapBothWays) {
    for (const ShapeCase& c : Shapes) {
        SCOPED_TRACE(c.name);
        Screen::SetShape(c.shape);
        const glm::vec2 point{static_cast<float>(c.shape.width) * 0.3f,
                              static_cast<float>(c.shape.height) * 0.8f};
        const glm::vec2 canvasPoint = RectTransform::ScreenToCanvas(point);
        const Rect back = RectTransform::CanvasToScreen({canvasPoint.x, canvasPoint.y, 0.0f, 0.0f});
        ExpectNear(back.Min(), point, "round trip");
        const Rect whole = RectTransform::CanvasRect();
        EXPECT_GE(whole.width, RectTransform::kCanvasWidth);
        EXPECT_GE(whole.height, RectTransform::kCanvasHeight);
    }
}

// What a platform reports may be off: the shape taken keeps a safe area of at least a pixel and a
// finite canvas.
TEST_F(ScreenShapeLayoutTest, OddInsetsAreMadeSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        ScreenShape given;
        ScreenShape::Insets kept;
    };
    const Case cases[] = {
        {"negative", {1080, 1920, {-10.0f, -1.0f, -5.0f, -3.0f}}, {}},
        {"not a number", {1080, 1920, {nan, nan, nan, nan}}, {}},
        // Cut down in proportion, to leave one pixel between them.
        {"larger than the screen",
         {100, 200, {300.0f, 100.0f, 0.0f, 0.0f}},
         {199.0f * 199.0f / 299.0f, 100.0f * 199.0f / 299.0f}},
        {"endless", {100, 200, {inf, 0.0f, 0.0f, inf}}, {199.0f, 0.0f, 0.0f, 99.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetShape(c.given);
        const ScreenShape taken = Screen::GetShape();
        EXPECT_FLOAT_EQ(taken.safeInsets.top, c.kept.top);
        EXPECT_FLOAT_EQ(taken.safeInsets.bottom, c.kept.bottom);
        EXPECT_FLOAT_EQ(taken.safeInsets.left, c.kept.left);
        EXPECT_FLOAT_EQ(taken.safeInsets.right, c.kept.right);
        EXPECT_TRUE(std::isfinite(RectTransform::CanvasRect().height));
        EXPECT_GT(RectTransform::SafeCanvasRect().width, 0.0f);
    }
    Screen::SetShape({0, -5, {}});
    EXPECT_EQ(Screen::width, 1);
    EXPECT_EQ(Screen::height, 1);
}
