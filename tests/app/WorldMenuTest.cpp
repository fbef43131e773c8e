// The world map on the game scene: the slots and connectors after the gameplay's start-up, the
// scroll to the current stage, the analytics event of opening, the map and close buttons, and a
// menu that is enabled too late for the start-up.
#include <gtest/gtest.h>

#include <stdexcept>

#include <memory>
#include <string>
#include <vector>

#include "app/WorldMenu.h"
#include "app/WorldStageScript.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

class WorldMenuTest : public CoreLoopFixture {
protected:
    void SetUp() override {
        CoreLoopFixture::SetUp();
        // Ten stages and three bonus stages: thirteen slots and twelve connectors.
        for (std::size_t i = 0; i < config.stages.size(); ++i) {
            // A distinct picture name per stage lets the tests tell from a slot's sprite which
            // stage it shows.
            config.stages[i].data.stageSprite = "Picture" + std::to_string(i);
        }
        for (std::size_t i = 0; i < config.bonusStages.size(); ++i) {
            config.bonusStages[i].data.stageSprite = "BonusPicture" + std::to_string(i);
        }
    }
    void TearDown() override {
        // Unpublished before it is destroyed, so nothing that runs during the base teardown can
        // reach a dead service.
        AnalyticsService::SetCurrent(nullptr);
        analytics.reset();
        CoreLoopFixture::TearDown();
    }

    WorldMenu& menu() { return *WorldMenu::Instance; }
    bool Press(const std::string& name) {
        return UiSystem::Get().PressWidget(engine->GetScene(), name);
    }
    // Takes the recorded events out of the service, so each call sees only what was sent since the
    // last one. Events with other names are dropped in passing. A test must create the service
    // before calling this.
    std::vector<std::string> MapEvents() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics->TakeRecentEvents()) {
            if (event.name == "WorldMapOpened") {
                EXPECT_EQ(event.kind, "design");
                EXPECT_EQ(event.value, 0.0f);
                names.push_back(event.name);
            }
        }
        return names;
    }

    std::unique_ptr<AnalyticsService> analytics;
};

TEST_F(WorldMenuTest, SlotsShowPlayedCurrentLockedAndSilhouettedStages) {
    struct Case {
        int savedStage;
        // An entry of -1 leaves that bonus stage unplaced: {3, -1, -1} adds one stage to the ten,
        // hence 11.
        std::vector<int> placements;  // bonus stages placed at these stage numbers
        int stageCount;
    };
    const Case cases[] = {
        {0, {}, 10},           // a fresh game: nothing scrolled
        {4, {}, 10},           // the middle of the map
        {9, {}, 10},           // the last stage: nothing locked
        {3, {3, -1, -1}, 11},  // playing a placed bonus stage, which takes a slot of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.savedStage));
        SaveGameplay(c.savedStage);
        if (!c.placements.empty()) {
            store->SaveIntList("bonusStagePlacements", c.placements);
        }
        Launch();
        ASSERT_EQ(static_cast<int>(gm().stages.size()), c.stageCount);
        ASSERT_EQ(menu().worldStages.size(), 13u);
        ASSERT_EQ(menu().stageConnections.size(), 12u);
        EXPECT_FALSE(menu().IsOpen());
        // The map moves 300 canvas units down per stage, so stage 4 rests at -1200.
        EXPECT_EQ(menu().scrollTransform->anchoredPosition.y, c.savedStage * -300.0f);

        const int n = c.stageCount;
        const int cur = c.savedStage;
        for (int i = 0; i < 13; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            const WorldStageScript& slot = *menu().worldStages[static_cast<std::size_t>(i)];
            EXPECT_EQ(slot.GetGameObject().IsActiveSelf(), i < n);
            // The slots past the last stage have no entry in the stage list, so indexing it for
            // them would run off the end.
            if (i >= n) {
                continue;
            }
            EXPECT_EQ(slot.stageImage->sprite,
                      gm().stages[static_cast<std::size_t>(i)].data.stageSprite);
            EXPECT_EQ(slot.IsCurrent(), i == cur);
            // Only the stage right after the current one is locked. With stage 9 of ten saved that
            // would be slot 10, which is inactive, so nothing is locked.
            EXPECT_EQ(slot.IsLocked(), i == cur + 1);
            EXPECT_EQ(slot.IsHidden(), i > cur + 1);
            // The sprite stays assigned on a hidden slot; the black tint is what turns it into a
            // silhouette.
            EXPECT_EQ(slot.stageImage->color,
                      i > cur + 1 ? glm::vec4(0, 0, 0, 1) : glm::vec4(1.0f));
            EXPECT_EQ(slot.IsPictureShown(), i <= cur + 1);
            EXPECT_EQ(slot.stageNameTMP->text,
                      i > cur + 1 ? "???" : gm().stages[static_cast<std::size_t>(i)].data.name);
        }
        for (int i = 0; i < 12; ++i) {
            // Connector i joins slots i and i + 1, so ten stages need nine of them.
            EXPECT_EQ(menu().stageConnections[static_cast<std::size_t>(i)]->IsActiveSelf(),
                      i < n - 1)
                << "connector " << i;
        }
        if (!c.placements.empty()) {
            // The bonus stage takes slot 3 and pushes the regular stage 3 on to slot 4.
            EXPECT_EQ(menu().worldStages[3]->stageImage->sprite, "BonusPicture0");
            EXPECT_EQ(menu().worldStages[4]->stageImage->sprite, "Picture3");
        }
        // A new store for each case, or the saved stage and placements would carry over into the
        // next.
        engine.reset();
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
    }
}

// Setting up the menu again rewrites only y, here 6 * -300 = -1800, and keeps whatever x the
// transform had.
TEST_F(WorldMenuTest, TheScrollMovesOnlyAlongTheMap) {
    SaveGameplay(6);
    Launch();
    menu().scrollTransform->anchoredPosition.x = 35.0f;
    menu().SetupWorldMenu();
    EXPECT_EQ(menu().scrollTransform->anchoredPosition, glm::vec2(35.0f, -1800.0f));
}

TEST_F(WorldMenuTest, OpeningSendsOneEventEachTimeAndClosingNone) {
    analytics = std::make_unique<AnalyticsService>("");
    AnalyticsService::SetCurrent(analytics.get());
    Launch();
    // Throws away what the launch itself sent, so the counts below start from nothing.
    analytics->TakeRecentEvents();

    ASSERT_TRUE(Press("worldMapButton"));
    EXPECT_TRUE(menu().IsOpen());
    EXPECT_EQ(MapEvents().size(), 1u);

    Frames(30);  // the slide in
    ASSERT_TRUE(Press("worldMapCloseButton"));
    EXPECT_FALSE(menu().IsOpen());
    EXPECT_TRUE(MapEvents().empty());

    // Toggling directly must report an opening just as the button does. The events are read after
    // both toggles, so the single one also shows that closing added none.
    menu().ToggleWorldMenu();
    EXPECT_TRUE(menu().IsOpen());
    menu().ToggleWorldMenu();
    EXPECT_EQ(MapEvents().size(), 1u);
}

TEST_F(WorldMenuTest, WithoutAnalyticsOpeningTheMapIsAClearError) {
    // The service exists but is not the published one: nothing quietly stands in for it.
    analytics = std::make_unique<AnalyticsService>("");
    Launch();
    AnalyticsService::SetCurrent(nullptr);
    try {
        Press("worldMapButton");
        // Reached only if the press did not throw; the exception otherwise jumps straight to the
        // handler.
        ADD_FAILURE() << "the map opened with no analytics service";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("analytics"), std::string::npos) << error.what();
    }
}

// The menu learns of a stage through OnStageSetup, so one that is inactive when the event is
// raised misses it and keeps its unfilled slots. The scene is built by hand here because the menu
// has to be switched off inside the build, before the first frame runs.
TEST_F(WorldMenuTest, AMenuEnabledAfterTheStageSetupIsNotRebuilt) {
    SaveGameplay(3);
    Time::Reset();
    Input::Reset();
    engine = std::make_unique<Engine>();
    GameScene::RegisterTemplates(engine->GetPool());
    const GameScene::Config built = config;
    engine->LoadScene([built](Scene& scene) {
        GameScene::Build(scene, built);
        scene.Find("WorldMenu")->SetActive(false);
    });
    Frames(2);
    // Shows that the stage setup has already happened while the menu was inactive.
    ASSERT_EQ(gm().currentStageNum, 3);
    GameObject* root = engine->GetScene().Find("WorldMenu");
    root->SetActive(true);
    Frames(2);

    ASSERT_NE(WorldMenu::Instance, nullptr);
    // A rebuild for stage 3 would have scrolled the map to -900.
    EXPECT_EQ(menu().scrollTransform->anchoredPosition.y, 0.0f);
    for (const WorldStageScript* slot : menu().worldStages) {
        EXPECT_TRUE(slot->stageImage->sprite.empty());
        EXPECT_FALSE(slot->IsCurrent());
        EXPECT_FALSE(slot->IsLocked());
    }
    // It has joined now: a later stage setup would reach it.
    GameplayManager::OnStageSetup.Raise();
    EXPECT_TRUE(menu().worldStages[3]->IsCurrent());
}

// Render textures outlive a launch, so the test releases them at the start, to count from none,
// and again at the end, to leave none to other tests.
TEST_F(WorldMenuTest, OpeningAsksForEachStagesPictureOncePerLaunch) {
    RenderTexture::ReleaseAll();
    Launch();
    EXPECT_EQ(RenderTexture::FindByName("Picture0"), -1);  // nothing is made before the map opens
    menu().ToggleWorldMenu();
    Frames(1);
    std::vector<int> ids;
    for (const StageTemplate& stage : gm().stages) {
        const int id = RenderTexture::FindByName(stage.data.stageSprite);
        // FindByName gives -1 for an unknown name, so the id has to be checked before the lookup
        // below is dereferenced.
        ASSERT_GE(id, 0) << stage.data.stageSprite;
        EXPECT_TRUE(static_cast<bool>(RenderTexture::Find(id)->stillScene));
        ids.push_back(id);
    }
    const std::size_t made = RenderTexture::All().size();
    Relaunch();
    menu().ToggleWorldMenu();
    Frames(1);
    // The same count and the same id after a relaunch mean the existing textures were found again
    // by name and not made a second time.
    EXPECT_EQ(RenderTexture::All().size(), made);
    EXPECT_EQ(RenderTexture::FindByName("Picture0"), ids[0]);
    RenderTexture::ReleaseAll();
}

TEST_F(WorldMenuTest, DragsScrollTheOpenMapWithinItsStages) {
    // The size is set before the launch; 540 pixels across give the half-pixel scale that the drag
    // distances below rely on.
    Screen::width = 540;
    Screen::height = 960;
    SaveGameplay(2);
    Launch();
    menu().ToggleWorldMenu();
    Frames(30);
    // Half a pixel per canvas unit: a drag 150 pixels down brings the next stage into place.
    Input::PressFinger(9, {270.0f, 500.0f});
    Frames(1);
    Input::MoveFinger(9, {270.0f, 350.0f});
    Frames(1);
    // Stage 2 starts at -600; 150 pixels down are 300 canvas units, one stage further.
    EXPECT_FLOAT_EQ(menu().scrollTransform->anchoredPosition.y, -900.0f);
    Input::MoveFinger(9, {270.0f, 2000.0f});  // far up: stops at the first stage
    Frames(1);
    // The finger rises 1650 pixels, or 3300 units, which would carry the map to 2400 without the
    // limit at 0.
    EXPECT_FLOAT_EQ(menu().scrollTransform->anchoredPosition.y, 0.0f);
    Input::ReleaseFinger(9);
    Frames(1);
    // Lifting the finger after a drag must not count as a press that closes the map.
    EXPECT_TRUE(menu().IsOpen());
}

TEST_F(WorldMenuTest, OpeningSlidesTheMapInAndClosingDropsACurtainThatAReopeningLifts) {
    Launch();
    RectTransform& panel = *menu().worldObject->GetComponent<RectTransform>();
    GameObject& curtain = *engine->GetScene().Find("Curtain");
    menu().ToggleWorldMenu();
    Frames(2);
    EXPECT_LT(panel.anchoredPosition.y, -100.0f);  // still rising
    Frames(30);
    EXPECT_EQ(panel.anchoredPosition.y, 0.0f);
    // The curtain belongs to closing only; opening must not bring it out.
    EXPECT_FALSE(curtain.IsActiveSelf());

    menu().ToggleWorldMenu();
    Frames(2);
    EXPECT_TRUE(curtain.IsActiveSelf());
    Frames(30);
    EXPECT_FALSE(curtain.IsActiveSelf());

    menu().ToggleWorldMenu();
    Frames(30);
    // Three frames into closing, the curtain is still on its way down, so the reopening has to
    // cancel it and not wait for it to finish.
    menu().ToggleWorldMenu();
    Frames(3);
    menu().ToggleWorldMenu();  // back before the curtain is down
    Frames(1);
    EXPECT_FALSE(curtain.IsActiveSelf());
}

}  // namespace
