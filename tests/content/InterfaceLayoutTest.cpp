#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/InterfaceLayout.h"
#include "numbers/ShortScale.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {

std::string Amount(float value) {
    return ShortScale::ParseFloat(value, 3, 1000000.0f, true);
}

}  // namespace

// The water badge shows the level over the goal as two lines inside a circle. The widest level a
// stage shows is half a unit under its goal (1,599.5 over 1,600, with the thousands grouped): the
// whole text block, corners included, must stay inside the circle for every shipped stage and for
// a bonus stage placed after it (0.8 times its goal).
TEST(InterfaceLayoutTest, TheWaterFractionStaysInsideItsBadgeForEveryGoal) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(PLINKWELL_ASSET_DIR "/DejaVuSans.ttf",
                          PLINKWELL_ASSET_DIR "/DejaVuSans-Bold.ttf", error))
        << error;
    ShortScale::SetSeparators(",", ".");

    Scene scene;
    UIManager& ui = InterfaceLayout::Build(scene);
    ASSERT_NE(ui.waterLevelTMP, nullptr);
    const Text& label = *ui.waterLevelTMP;
    const Transform* badge = label.GetGameObject().transform.GetParent();
    ASSERT_NE(badge, nullptr);
    const RectTransform* badgeRect = badge->GetGameObject().GetComponent<RectTransform>();
    ASSERT_NE(badgeRect, nullptr);
    const Rect circle = badgeRect->GetCanvasRect();
    const float radius = std::min(circle.width, circle.height) * 0.5f;

    std::vector<float> goals;
    for (const StageTemplate& stage : GameScene::DefaultStages()) {
        goals.push_back(stage.data.waterLevelGoal);
        goals.push_back(stage.data.waterLevelGoal * 0.8f);
    }
    ASSERT_FALSE(goals.empty());
    for (const float goal : goals) {
        const std::string shown = Amount(goal - 0.5f) + "\n" + Amount(goal);
        const glm::vec2 block = font.Measure(shown, label.fontSize, label.isBold);
        EXPECT_LE(std::hypot(block.x * 0.5f, block.y * 0.5f), radius)
            << "\"" << Amount(goal - 0.5f) << "\" over \"" << Amount(goal) << "\" is " << block.x
            << " by " << block.y << " canvas units in a circle of radius " << radius;
    }
}

// The display's bars rest in place until a trigger slides them off the screen's edges and back.
// Resting, the motion leaves them be, but a bar moved from where it rests is put back, and a
// trigger set after any length of rest still moves them.
TEST(InterfaceLayoutTest, TheDisplaysBarsSlideOnTriggersAfterRestingAndResettleWhenMoved) {
    Scene scene;
    UIManager& ui = InterfaceLayout::Build(scene);
    Animator* hudAnimator = ui.GetGameObject().GetComponent<Animator>();
    ASSERT_NE(hudAnimator, nullptr);
    Animator& animator = *hudAnimator;
    std::vector<RectTransform*> bars;
    for (const char* name : {"MoneyBar", "TopBar", "BottomBar", "AmountsBar"}) {
        GameObject* bar = scene.Find(name);
        ASSERT_NE(bar, nullptr) << name;
        bars.push_back(bar->GetComponent<RectTransform>());
        ASSERT_NE(bars.back(), nullptr) << name;
    }
    const auto heights = [&] {
        std::vector<float> y;
        for (const RectTransform* bar : bars) {
            y.push_back(bar->anchoredPosition.y);
        }
        return y;
    };
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            animator.LateUpdate();
        }
    };
    const float savedDelta = Time::deltaTime;
    Time::deltaTime = 1.0f / 60.0f;
    const std::vector<float> atRest(4, 0.0f);

    run(30);
    EXPECT_EQ(heights(), atRest);
    bars[1]->anchoredPosition = {12.0f, -30.0f};
    run(1);
    EXPECT_EQ(bars[1]->anchoredPosition, glm::vec2(0.0f));

    animator.SetTrigger("hide");
    run(1);
    const std::vector<float> leaving = heights();
    EXPECT_GT(leaving[0], 0.0f);
    EXPECT_GT(leaving[1], 0.0f);
    EXPECT_LT(leaving[2], 0.0f);
    EXPECT_GT(leaving[3], 0.0f);
    run(60);
    EXPECT_EQ(heights(), (std::vector<float>{420.0f, 420.0f, -720.0f, 420.0f}));
    run(30);
    EXPECT_EQ(heights(), (std::vector<float>{420.0f, 420.0f, -720.0f, 420.0f}));

    animator.SetTrigger("show");
    run(60);
    EXPECT_EQ(heights(), atRest);
    // The money and the amounts stay in sight while a reward comes in.
    animator.SetTrigger("hideForComplete");
    run(60);
    EXPECT_EQ(heights(), (std::vector<float>{0.0f, 420.0f, -720.0f, 0.0f}));
    Time::deltaTime = savedDelta;
}
