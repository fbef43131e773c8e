/*
 * Checks props that reveal hidden decorations once the water level reaches a fixed share of the
 * stage's goal. BuildStage makes the stage, the prop and four inactive items; a test then hands
 * items to the prop, sets the level on the shared gameplay manager and runs a frame. The items
 * must be assigned between the build and the first Run, as the prop may need them in that frame.
 * The levels sit on or just beside the thresholds, where rounding decides the result.
 */
#include <array>

#include "PropsTestScene.h"
#include "gameplay/Stage.h"
#include "platform/engine/GameObject.h"
#include "props/Cards.h"
#include "props/FishTank.h"
#include "props/TeaPot.h"

namespace {

class WaterRevealPropsTest : public PropsTestScene {
protected:
    // A stage with the goal, holding a shelf that holds the prop with four hidden decorations.
    template <class Prop>
    Prop& BuildStage(float goal) {
        Prop* prop = nullptr;
        Build([&](Scene& scene) {
            GameObject& root = scene.CreateObject("Stage");
            root.AddComponent<Stage>().waterLevelGoal = goal;
            // The shelf puts a level between stage and prop, so a prop that looked no further than
            // its direct parent would not find the stage.
            GameObject& shelf = scene.CreateObject("Shelf", &root.transform);
            GameObject& holder = scene.CreateObject("Prop", &shelf.transform);
            prop = &holder.AddComponent<Prop>();
            // The reference to the pointer makes the loop write into the fixture's array, so each
            // build replaces the items of the previous one.
            for (GameObject*& item : items) {
                item = &scene.CreateObject("Item", &holder.transform);
                item->SetActive(false);
            }
        });
        return *prop;
    }
    // Reads each item's own active flag, the one that SetActive(false) cleared during the build.
    std::array<bool, 4> Shown() const {
        return {items[0]->IsActiveSelf(), items[1]->IsActiveSelf(), items[2]->IsActiveSelf(),
                items[3]->IsActiveSelf()};
    }
    std::array<GameObject*, 4> items{};
};

TEST_F(WaterRevealPropsTest, FishAppearAtTheirShareOfTheGoalAllAtOnceInTheFirstFrame) {
    struct Case {
        float goal;
        float level;
        std::array<bool, 4> shown;
    };
    const Case cases[] = {
        {100.0f, 0.0f, {false, false, false, false}},
        {100.0f, 19.99f, {false, false, false, false}},
        {100.0f, 20.0f, {true, false, false, false}},
        // 100 × 0.6 is 60 in double precision; the float product lies just above 60.
        {100.0f, 60.0f, {true, true, true, false}},
        {100.0f, 84.99f, {true, true, true, false}},
        {100.0f, 85.0f, {true, true, true, true}},
        {100.0f, 100.0f, {true, true, true, true}},
        // The float 13.2 lies just below 66 × 0.2 worked in double precision.
        {66.0f, 13.2f, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goal << " level " << c.level);
        FishTank& tank = BuildStage<FishTank>(c.goal);
        tank.fish1 = items[0];
        tank.fish2 = items[1];
        tank.fish3 = items[2];
        tank.fish4 = items[3];
        // The level is in place before the first frame, so at 100 all four fish have to appear
        // within that one frame.
        gm.currentWaterLevel = c.level;
        Run(1);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(WaterRevealPropsTest, FishFoundTheirStageAndStayShownWhenTheLevelFalls) {
    FishTank& tank = BuildStage<FishTank>(100.0f);
    // The other two fish stay unset; the level of 45 used below does not reach their shares, 60
    // and 85 for this goal.
    tank.fish1 = items[0];
    tank.fish2 = items[1];
    Run(1);
    ASSERT_NE(tank.stage, nullptr);
    EXPECT_EQ(tank.stage->waterLevelGoal, 100.0f);
    EXPECT_EQ(tank.gm, &gm);

    gm.currentWaterLevel = 45.0f;
    Run(1);
    // Both fish are showing by now. Ten frames at zero would reveal a prop that hides them again
    // when the water falls.
    gm.currentWaterLevel = 0.0f;
    Run(10);
    EXPECT_TRUE(items[0]->IsActiveSelf());
    EXPECT_TRUE(items[1]->IsActiveSelf());
}

TEST_F(WaterRevealPropsTest, CardsAndTeaPotUseTheirOwnShares) {
    Cards& cards = BuildStage<Cards>(150.0f);
    cards.cards1 = items[0];
    cards.cards2 = items[1];
    gm.currentWaterLevel = 49.5f;  // 150 × 0.33 exactly, in double precision
    Run(1);
    EXPECT_TRUE(items[0]->IsActiveSelf());
    EXPECT_FALSE(items[1]->IsActiveSelf());
    // This is 150 × 0.66, the level by which the second card has to be showing.
    gm.currentWaterLevel = 99.0f;
    Run(1);
    EXPECT_TRUE(items[1]->IsActiveSelf());

    // Building again refills the items with new hidden objects, so `items[0]` is no longer the
    // card shown above.
    TeaPot& pot = BuildStage<TeaPot>(80.0f);
    pot.steam = items[0];
    // Has to be set before the next frame: the manager still holds 99 from the cards, which is
    // beyond the pot's threshold of 80 × 0.5 = 40.
    gm.currentWaterLevel = 39.9f;
    Run(1);
    EXPECT_FALSE(items[0]->IsActiveSelf());
    gm.currentWaterLevel = 40.0f;
    Run(1);
    EXPECT_TRUE(items[0]->IsActiveSelf());
}

TEST_F(WaterRevealPropsTest, WithoutAnEnclosingStageNothingIsShown) {
    FishTank* tank = nullptr;
    GameObject* fish = nullptr;
    Build([&](Scene& scene) {
        GameObject& holder = scene.CreateObject("Loose");
        tank = &holder.AddComponent<FishTank>();
        fish = &scene.CreateObject("Fish", &holder.transform);
        fish->SetActive(false);
    });
    tank->fish1 = fish;
    // Far above the goals used in the other tests, so a low level cannot be the reason the fish
    // stays hidden.
    gm.currentWaterLevel = 1000.0f;
    Run(2);
    EXPECT_EQ(tank->stage, nullptr);
    EXPECT_FALSE(fish->IsActiveSelf());
}

}  // namespace
