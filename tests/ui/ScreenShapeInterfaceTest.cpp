// The game's own interface on a tall phone, a phone on its side and a wide window: every button
// inside the safe area, the top bar as far below its top and the upgrade buttons as far above its
// bottom as on the reference screen, and touches answered where things are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "content/ShopPanelLayout.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shop/ShopParent.h"

namespace {

struct ShapeCase {
    const char* name;
    ScreenShape shape;
};

const ShapeCase Shapes[] = {
    {"9:16", {540, 960, {}}},
    {"19.5:9 with a notch and a home bar", {1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}}},
    {"19.5:9 on its side with a notch", {2340, 1080, {0.0f, 63.0f, 132.0f, 132.0f}}},
    {"wide window", {1920, 1080, {}}},
};

class ScreenShapeInterfaceTest : public CoreLoopFixture {
protected:
    void TearDown() override {
        CoreLoopFixture::TearDown();
        Screen::SetShape({});
    }

    Scene& scene() { return engine->GetScene(); }
    Rect ScreenRectOf(const std::string& name) {
        GameObject* object = UiSystem::Get().FindShownWidget(scene(), name);
        EXPECT_NE(object, nullptr) << name << " is not shown";
        const RectTransform* rect =
            object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
        return rect != nullptr ? rect->GetScreenRect() : Rect{};
    }
    GameObject& ShopPanel() {
        return *scene().Find("ShopCanvas")->GetComponent<ShopParent>()->shopGO;
    }
};

}  // namespace

TEST_F(ScreenShapeInterfaceTest, ButtonsKeepToTheSafeAreasEdgesAndAnswerTouchesWhereDrawn) {
    float gearBelowTop = -1.0f;  // canvas units, on the first (reference) shape
    float buyAboveBottom = -1.0f;
    for (const ShapeCase& c : Shapes) {
        SCOPED_TRACE(c.name);
        Screen::SetShape(c.shape);
        engine.reset();
        Launch();
        KeepPoolFromFilling();
        const float w = static_cast<float>(c.shape.width);
        const float h = static_cast<float>(c.shape.height);
        const ScreenShape::Insets& in = c.shape.safeInsets;
        const float scale = RectTransform::CanvasScale();

        for (const WidgetInfo& widget : UiSystem::Get().ListShownWidgets(scene())) {
            const Rect r = ScreenRectOf(widget.name);
            EXPECT_TRUE(r.x >= in.left - 0.5f && r.y >= in.bottom - 0.5f &&
                        r.x + r.width <= w - in.right + 0.5f && r.y + r.height <= h - in.top + 0.5f)
                << widget.name << " at " << r.x << ", " << r.y << " size " << r.width << " by "
                << r.height << " leaves the safe area";
        }
        const Rect gear = ScreenRectOf("optionsButton");
        const Rect buy = ScreenRectOf("SpeedUpgrade");
        const float gearGap = (h - in.top - (gear.y + gear.height)) / scale;
        const float buyGap = (buy.y - in.bottom) / scale;
        if (gearBelowTop < 0.0f) {
            gearBelowTop = gearGap;
            buyAboveBottom = buyGap;
        }
        EXPECT_NEAR(gearGap, gearBelowTop, 0.5f) << "the top bar keeps to the top";
        EXPECT_NEAR(buyGap, buyAboveBottom, 0.5f) << "the upgrade buttons keep to the bottom";

        // A tap on the scene ripples under the finger.
        const glm::vec2 touched{w * 0.5f, h * 0.55f};
        Input::PressFinger(nextFinger, touched);
        Frames(1);
        const GameObject* ripple = nullptr;
        for (const auto& object : scene().GetObjects()) {
            if (object->name == UIManager::TapRippleTemplate && object->IsActiveInHierarchy()) {
                ripple = object.get();
            }
        }
        ASSERT_NE(ripple, nullptr);
        const Rect shown = ripple->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(shown.Center().x, touched.x, 1.0f);
        EXPECT_NEAR(shown.Center().y, touched.y, 1.0f);
        Input::ReleaseFinger(nextFinger++);
        Frames(1);

        // A tap where the shop button is drawn opens the shop; its dim covers the insets too.
        Tap(ScreenRectOf(ShopPanelLayout::ShopToggleName).Center());
        Seconds(0.5f);
        ASSERT_TRUE(ShopPanel().IsActiveInHierarchy());
        EXPECT_TRUE(UiSystem::Get().IsPointerOverUI(scene(), {w * 0.5f, h - 1.0f}));
        EXPECT_TRUE(UiSystem::Get().IsPointerOverUI(scene(), {1.0f, h * 0.5f}));
        Tap(ScreenRectOf(ShopPanelLayout::CloseButtonName).Center());
        Seconds(0.5f);
        EXPECT_FALSE(ShopPanel().IsActiveInHierarchy());

        // The world map's header band runs along the whole top edge of the safe area.
        Tap(ScreenRectOf("worldMapButton").Center());
        Seconds(1.0f);
        const Rect header = ScreenRectOf("Header");
        EXPECT_NEAR(header.x, in.left, 0.5f);
        EXPECT_NEAR(header.x + header.width, w - in.right, 0.5f);
        EXPECT_NEAR(header.y + header.height, h - in.top, 0.5f);
        Tap(ScreenRectOf("worldMapCloseButton").Center());
        Seconds(1.0f);
    }
}
