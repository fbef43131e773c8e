/*
 * Runs the game frame by frame and checks what the gameplay manager does over time: start state,
 * spawn rate, taps, bonus droplets, zoom, review prompt, ad pause and saving. Tests that need a
 * saved game write it to the store first, then call Launch, and after that read or set the
 * manager's fields through gm(). Timers move on with Frames and Seconds, so a wait is a number of
 * simulated frames, 60 to the second. Relaunch starts again from the same store, which is how a
 * test shows that a value was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CoreLoopFixture.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/review/ReviewPrompt.h"

namespace {

class GameplayCoreTest : public CoreLoopFixture {
protected:
    // The pool names of the special droplets spawned, in order, while running `seconds`.
    std::vector<std::string> SpecialDropletsOver(float seconds) {
        std::vector<std::string> names;
        // Looks after each single frame (3 s is 180 looks), so a droplet that is soon replaced by
        // another is still recorded.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            // The handle reads null while no special droplet is out, and stays equal to `last` for
            // as long as the same one is, so a droplet adds one name however many frames it lives.
            if (gm().specialDropletTransform.Get() != nullptr &&
                !(gm().specialDropletTransform == last)) {
                last = gm().specialDropletTransform;
                names.push_back(last.Get()->poolItemName);
            }
        }
        return names;
    }

    // Kept between calls, so a droplet still out when one window ends is not reported again by the
    // next.
    ObjectHandle last;  // the special droplet reported last
};

TEST_F(GameplayCoreTest, AFreshSaveStartsWithTwentyMoneyOnTheFirstStage) {
    float announced = -1.0f;
    int setups = 0;
    // Subscribed before Launch, because the events checked here are raised during start-up.
    Subscription money = GameplayManager::OnMoneyChanged.Subscribe([&](float m) { announced = m; });
    Subscription setup = GameplayManager::OnStageSetup.Subscribe([&] { ++setups; });
    Launch();
    money.Leave();
    setup.Leave();

    EXPECT_EQ(gm().money, 20.0f);
    EXPECT_EQ(announced, 20.0f);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(gm().currentStageNum, 0);
    ASSERT_NE(gm().activeStage, nullptr);
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S0");
    EXPECT_EQ(gm().mainCam, gm().activeStage->stageCam);
    // The goal of the first stage is 40, and its single threshold lies halfway: 40 / 2.
    EXPECT_EQ(gm().waterLevelThresholds, (std::vector<float>{20.0f}));
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
    EXPECT_TRUE(gm().disableVibrations);
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_TRUE(ui().tutorialGO->IsActiveSelf());
}

TEST_F(GameplayCoreTest, LaterStagesHaveOneMoreDoubleMoneyThresholdEach) {
    SaveGameplay(3);
    Launch();
    // Goal 160 on the fourth stage: steps of 160 / 5.
    EXPECT_EQ(gm().waterLevelThresholds, (std::vector<float>{32.0f, 64.0f, 96.0f, 128.0f}));
}

TEST_F(GameplayCoreTest, ASavedStageBeyondTheLastPlaysTheLastAndSavesIt) {
    // Stage numbers count from 0, so the last of the ten is 9 and a stored 12 has to be brought
    // down to it.
    SaveGameplay(12);
    Launch();
    EXPECT_EQ(gm().currentStageNum, 9);
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S9");
    Relaunch();
    EXPECT_EQ(store->LoadInt("currentStageNum", -1), 9);
}

TEST_F(GameplayCoreTest, SpawnsComeAsOftenAsTheSpawnRateTimesTheMultiplier) {
    Launch();
    int spawns = 0;
    // Count spawner bulges: one per spawn.
    const auto countOver = [&](float seconds) {
        int bulges = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            // Consuming the trigger also clears it; otherwise one bulge would be counted again on
            // the following frames.
            if (gm().activeStage->spawner->ConsumeTrigger("bulge")) {
                ++bulges;
            }
        }
        return bulges;
    };
    // Drops a bulge left over from start-up, which does not belong to the first window.
    gm().activeStage->spawner->ResetTrigger("bulge");
    spawns = countOver(20.0f);
    EXPECT_NEAR(spawns, 10, 1);  // one every 2 s
    // Set directly, since a tapped boost would lapse 1.5 s after the tap, long before the 20 s are
    // over.
    gm().speedMultiplier = 1.75f;
    spawns = countOver(20.0f);
    EXPECT_NEAR(spawns, 17, 1);  // 1.75 times as often
}

// The second tap, outside the panel, shows that it was the panel that held back the first, and not
// taps failing altogether.
TEST_F(GameplayCoreTest, ATapOnTheInterfaceNeitherBoostsNorCountsForTheTutorial) {
    Launch();
    ui().OpenWelcomeBackPopup(5.0f);  // a panel in the middle of the screen
    Frames(1);
    const glm::vec2 middle{Screen::width * 0.5f, Screen::height * 0.5f};
    Tap(middle);
    EXPECT_EQ(gm().speedMultiplier, 1.0f);
    EXPECT_EQ(gm().numTaps, 0.0f);
    // Off the panel the same tap boosts.
    Tap({Screen::width * 0.5f, Screen::height * 0.1f});
    EXPECT_EQ(gm().speedMultiplier, 1.75f);
    EXPECT_EQ(gm().numTaps, 1.0f);
}

TEST_F(GameplayCoreTest, TheSeventhTapEndsTheTutorialForGood) {
    Launch();
    // Six taps stop just short of the limit, so the change seen next must come from the seventh.
    for (int i = 0; i < 6; ++i) {
        Tap();
    }
    EXPECT_FALSE(gm().hasCompletedTutorial);
    EXPECT_TRUE(ui().tutorialGO->IsActiveSelf());
    Tap();
    EXPECT_TRUE(gm().hasCompletedTutorial);
    EXPECT_FALSE(ui().tutorialGO->IsActiveSelf());
    Relaunch();
    EXPECT_TRUE(gm().hasCompletedTutorial);
    EXPECT_FALSE(ui().tutorialGO->IsActiveSelf());
}

TEST_F(GameplayCoreTest, BonusDropletsComeGoldenBigSpeedFifteenSecondsInThenEveryFortyFive) {
    Launch();
    // Without this the landings could complete the stage, which stops the loop and with it the
    // bonus timer.
    KeepPoolFromFilling();
    std::vector<std::string> names = SpecialDropletsOver(14.0f);
    EXPECT_TRUE(names.empty());
    // The droplet falls due at 15 s but comes out with the next regular spawn, up to 2 s later, so
    // the window runs on to 17 s.
    names = SpecialDropletsOver(3.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"DropletBoy-GoldenBoy Variant"}));
    names = SpecialDropletsOver(45.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"ChubbyBoyRV"}));
    names = SpecialDropletsOver(45.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"SpeedBoyRV"}));
    // The number goes up as a droplet falls due and is not wrapped: 1 was golden, 2 big, 3 speed,
    // and 4 will be golden again.
    EXPECT_EQ(gm().bonusDropletNum, 3);
    // The count is saved: the next scene carries on with golden.
    Relaunch();
    KeepPoolFromFilling();
    last = {};
    EXPECT_EQ(gm().bonusDropletNum, 3);
    names = SpecialDropletsOver(17.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"DropletBoy-GoldenBoy Variant"}));
}

TEST_F(GameplayCoreTest, DebugKeyXMakesTheNextBonusDropletGoldenAndRestartsItsTimer) {
    store->SaveInt("bonusDropletNum", 1);  // the next one would be big
    Launch();
    Input::PressKey(KeyCode::X);
    Frames(1);
    // The stored 1 would read the same had the key done nothing; the ready flag and the restarted
    // timer tell the difference. A 1 with the flag set means that golden is already due, where an
    // untouched save would have gone on to 2, big.
    EXPECT_EQ(gm().bonusDropletNum, 1);
    EXPECT_TRUE(gm().bonusDropletReady);
    EXPECT_NEAR(gm().bonusDropletTimer, 45.0f, 0.05f);
    EXPECT_EQ(SpecialDropletsOver(3.0f),
              (std::vector<std::string>{"DropletBoy-GoldenBoy Variant"}));
}

TEST_F(GameplayCoreTest, DebugKeysSpaceAndC) {
    Launch();
    Input::PressKey(KeyCode::Space);
    Frames(1);
    // The starting 20 plus 1,000,000, a sum that a float still holds exactly.
    EXPECT_EQ(gm().money, 1000020.0f);
    Input::PressKey(KeyCode::C);
    Frames(1);
    EXPECT_EQ(SpecialDropletsOver(3.0f),
              (std::vector<std::string>{"DropletBoy-GoldenBoy Variant"}));
    // The flag is used up by the droplet it brought; left set, it would let a later spawn bring
    // another.
    EXPECT_FALSE(gm().trailerDropletReady);
}

TEST_F(GameplayCoreTest, TheSquadBonusGoesBeforeADueBonusDroplet) {
    Launch();
    gm().ActiveSquadBonus();
    // Cut from 20 to 1, so that a single spawn outranks the waiting bonus droplet and the next one
    // is free for it.
    gm().squadBonusSpawnsRemaining = 1;
    gm().bonusDropletReady = true;
    // Keeps the timer from making another droplet due, which would raise the number and change the
    // kind expected below.
    gm().bonusDropletTimer = 100.0f;
    Seconds(1.0f);  // the first spawn, half a second in: chubby
    EXPECT_EQ(gm().squadBonusSpawnsRemaining, 0);
    EXPECT_EQ(engine->GetPool().CountSpawned("DropletBoy-Chubby"), 1u);
    EXPECT_TRUE(gm().bonusDropletReady);
    // The next spawn comes about 2.5 s in. The flag was set by hand, so the number is still 0,
    // which picks the same kind as 3: speed.
    EXPECT_EQ(SpecialDropletsOver(2.0f), (std::vector<std::string>{"SpeedBoyRV"}));
}

TEST_F(GameplayCoreTest, ZoomFollowsOnlyASpecialDropletThatIsStillOut) {
    Launch();
    Camera& cam = *gm().mainCam;
    gm().ZoomCamera();  // nothing spawned yet
    EXPECT_FALSE(gm().isZoomedIn);

    gm().trailerDropletReady = true;
    Seconds(2.6f);
    ASSERT_NE(gm().specialDropletTransform.Get(), nullptr);
    gm().ZoomCamera();
    EXPECT_TRUE(gm().isZoomedIn);
    // Gives the field of view time to finish moving; the flag flips at once, the camera follows.
    Seconds(0.6f);
    EXPECT_NEAR(cam.fieldOfView, gm().zoomedFovValue, 0.01f);
    gm().ZoomCamera();
    EXPECT_FALSE(gm().isZoomedIn);
    Seconds(0.6f);
    EXPECT_NEAR(cam.fieldOfView, gm().cameraFOVStart, 0.01f);

    // The droplet may have gone by itself during the waits, so it is despawned only if the handle
    // still finds it.
    if (GameObject* special = gm().specialDropletTransform.Get()) {
        ObjectPool::Get().Despawn(*special);
    }
    EXPECT_EQ(gm().specialDropletTransform.Get(), nullptr);
    gm().ZoomCamera();
    EXPECT_FALSE(gm().isZoomedIn);
}

TEST_F(GameplayCoreTest, TheReviewPromptIsAskedNinetyFiveSecondsIntoStagesOneThreeFiveAndSeven) {
    for (int stage = 0; stage < 9; ++stage) {
        SaveGameplay(stage);
        engine.reset();
        Launch();
        KeepPoolFromFilling();
        // 94 s and then 95.5 s lie on either side of the limit: the first check catches a prompt
        // that comes early, the second one that is late or on the wrong stage.
        Seconds(94.0f);
        EXPECT_FALSE(gm().isReviewRequested) << "stage " << stage;
        Seconds(1.5f);
        const bool isAsked = stage == 1 || stage == 3 || stage == 5 || stage == 7;
        EXPECT_EQ(gm().isReviewRequested, isAsked) << "stage " << stage;
        // The player puts the dialog off before moving on.
        ReviewPrompt::Get().Answer(ReviewPrompt::NotNow);
    }
}

TEST_F(GameplayCoreTest, ThePauseForAnAdFreezesEveryTimer) {
    Launch();
    Seconds(5.0f);
    const float bonusTimer = gm().bonusDropletTimer;
    const float duration = gm().levelDuration;
    const float spawnTimer = gm().spawnTimer;
    // Frames still run at scale 0 but add no game time, so the timers must be exactly equal
    // afterwards, not just close.
    Time::timeScale = 0.0f;
    Seconds(30.0f);
    EXPECT_EQ(gm().bonusDropletTimer, bonusTimer);
    EXPECT_EQ(gm().levelDuration, duration);
    EXPECT_EQ(gm().spawnTimer, spawnTimer);
    // The scale is global rather than part of this test's engine, so it is put back for whatever
    // runs next.
    Time::timeScale = 1.0f;
}

TEST_F(GameplayCoreTest, StateIsSavedOnFocusLossPauseAndQuitAndNotOnResume) {
    Launch();
    gm().AddMoney(100.0f);
    engine->SendFocus(true);
    engine->SendPause(false);
    // Nothing has been saved so far, so the key would exist only if gaining focus or resuming had
    // written it.
    EXPECT_FALSE(store->KeyExists("money"));
    engine->SendFocus(false);
    EXPECT_EQ(store->LoadFloat("money", 0.0f), 120.0f);
    // The balance changes before each signal, so 125 and 130 can only come from a new save, not
    // from the one before.
    gm().AddMoney(5.0f);
    engine->SendPause(true);
    EXPECT_EQ(store->LoadFloat("money", 0.0f), 125.0f);
    gm().AddMoney(5.0f);
    engine->SendQuit();
    EXPECT_EQ(store->LoadFloat("money", 0.0f), 130.0f);
    EXPECT_EQ(store->LoadIntList("bonusStagePlacements", {}), (std::vector<int>{-1, -1, -1}));
}

}  // namespace
