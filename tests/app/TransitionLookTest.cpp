// The stage transition as the player sees it: opaque water with a moving wave edge and bubbles,
// over the whole interface.
#include <gtest/gtest.h>

#include <vector>

#include "app/TransitionOverlay.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

class TransitionLookTest : public CoreLoopFixture {
protected:
    GameObject& Overlay() { return *PersistentObject::Instance->transitionGO; }
    // Launches, fills the pool to go on to the next stage and returns the water partway up.
    Image& LaunchAndRiseToTheNextStage() {
        Launch();
        gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
        gm().WaterAdded(false);
        gm().LoadNextStage(false);
        Seconds(0.6f);
        return *Overlay().GetComponent<Image>();
    }
    std::vector<GameObject*> Children(const char* name) {
        std::vector<GameObject*> found;
        for (Transform* child : Overlay().transform.GetChildren()) {
            if (child->GetGameObject().name == name) {
                found.push_back(&child->GetGameObject());
            }
        }
        return found;
    }
};

TEST_F(TransitionLookTest, RisingWaterIsOpaqueWithAMovingWaveEdgeAndBubblesOverEveryCanvas) {
    Image& water = LaunchAndRiseToTheNextStage();
    ASSERT_TRUE(Overlay().IsActiveInHierarchy());
    ASSERT_GT(water.fillAmount, 0.2f);
    ASSERT_LT(water.fillAmount, 0.8f);
    EXPECT_EQ(water.color.a, 1.0f) << "nothing of the interface shows through the water";

    const float level = water.fillAmount * RectTransform::kCanvasHeight;
    const std::vector<GameObject*> waves = Children(TransitionOverlay::WaveName);
    ASSERT_FALSE(waves.empty());
    std::vector<float> before;
    for (GameObject* wave : waves) {
        EXPECT_TRUE(wave->IsActiveInHierarchy());
        const RectTransform& rect = *wave->GetComponent<RectTransform>();
        EXPECT_NEAR(rect.anchoredPosition.y, level, 30.0f) << "the crests ride the edge";
        before.push_back(rect.anchoredPosition.x);
    }
    Frames(6);
    EXPECT_NE(waves[0]->GetComponent<RectTransform>()->anchoredPosition.x, before[0])
        << "the edge moves";
    int bubblesInWater = 0;
    for (GameObject* bubble : Children(TransitionOverlay::BubbleName)) {
        const float y = bubble->GetComponent<RectTransform>()->anchoredPosition.y;
        bubblesInWater += bubble->IsActiveInHierarchy() && y < level ? 1 : 0;
    }
    EXPECT_GT(bubblesInWater, 2);

    const Canvas& own = *Overlay().GetComponent<Canvas>();
    for (const Canvas* canvas : Canvas::GetEnabledCanvases()) {
        if (canvas != &own && canvas->IsSortingRoot() &&
            canvas->GetGameObject().name != "AdOverlay") {
            EXPECT_LT(canvas->sortingOrder, own.sortingOrder) << canvas->GetGameObject().name;
        }
    }
}

// On a phone with a notch and a home bar the water still rises over the whole screen, insets and
// all, and its crests ride the edge that is drawn.
TEST_F(TransitionLookTest, TheWaterCoversTheInsetsAndItsCrestsRideTheDrawnEdge) {
    Screen::SetShape({1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}});
    Image& water = LaunchAndRiseToTheNextStage();
    const Rect drawn = water.GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_FLOAT_EQ(drawn.y, 0.0f);
    EXPECT_FLOAT_EQ(drawn.height, 2340.0f);
    const float edge = drawn.y + water.fillAmount * drawn.height;
    for (GameObject* wave : Children(TransitionOverlay::WaveName)) {
        const Rect crest = wave->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(crest.Center().y, edge, 30.0f);
    }
    Screen::SetShape({});
}

}  // namespace
