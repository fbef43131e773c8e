// Where the heads-up display puts things in the running game: the tutorial hint clear of the
// buttons, and the floating money amounts going away with the rest of the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/FloatingAmount.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: with one spanning 0 to
// 10 and the next 10 to 20, 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// A single visible corner counts as being on the canvas, so an amount has to be wholly outside to
// pass.
bool IsOnCanvas(const Rect& r) {
    return Overlap(r, RectTransform::CanvasRect());
}

class HudPlacementTest : public CoreLoopFixture {};

}  // namespace

TEST_F(HudPlacementTest, TheTutorialHintCoversNoButton) {
    Launch();
    ui().ToggleTutorial(true);
    Frames(1);
    const Rect hint = ui().tutorialGO->GetComponent<RectTransform>()->GetCanvasRect();
    int buttons = 0;
    for (const auto& object : engine->GetScene().GetObjects()) {
        // Hidden buttons, such as those of closed pop-ups, may lie under the hint, as the player
        // cannot press them.
        if (object->GetComponent<Button>() == nullptr || !object->IsActiveInHierarchy()) {
            continue;
        }
        const RectTransform* rect = object->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr);
        ++buttons;
        const Rect button = rect->GetCanvasRect();
        EXPECT_FALSE(Overlap(hint, button))
            << object->name << " at " << button.x << ", " << button.y << " (" << button.width
            << " by " << button.height << ") is under the hint";
    }
    // Guards against an empty pass: if no buttons were found, the loop above would check nothing.
    EXPECT_GT(buttons, 3) << "the shop, map, options and upgrade buttons are shown";
}

TEST_F(HudPlacementTest, MoneyAmountsLeaveTheScreenWithTheDisplayUnderThePanels) {
    Launch();
    KeepPoolFromFilling();
    // Opening the options panel is what sends the display away, so the money has to be added after
    // it.
    ASSERT_TRUE(UiSystem::Get().PressWidget(engine->GetScene(), "optionsButton"));
    gm().AddMoney(1.0f);
    Seconds(0.5f);
    std::vector<FloatingAmount*> amounts;
    for (const auto& object : engine->GetScene().GetObjects()) {
        FloatingAmount* amount = object->GetComponent<FloatingAmount>();
        if (amount != nullptr && amount->IsActiveAndEnabled()) {
            amounts.push_back(amount);
        }
    }
    // The amount must still be alive after the half second, or the loop below would pass without
    // checking a position.
    ASSERT_FALSE(amounts.empty());
    for (const FloatingAmount* amount : amounts) {
        const Rect rect = amount->GetGameObject().GetComponent<RectTransform>()->GetCanvasRect();
        EXPECT_FALSE(IsOnCanvas(rect)) << "an amount at " << rect.x << ", " << rect.y;
    }
}
