// Every action a player makes or sees answers with its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "content/GameSounds.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ui/UiSystem.h"

namespace {

// Launches the game with a recording device in place of real audio output and an ad service that
// needs no loading time, so a test can ask which clips an action played.
class ActionSoundsTest : public CoreLoopFixture {
protected:
    void SetUp() override {
        CoreLoopFixture::SetUp();
        AudioManager::SetCurrent(&audio);
        auto device = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before ownership moves to `audio`. It stays valid as long as
        // `audio` keeps this backend.
        recorder = device.get();
        audio.SetBackend(std::move(device));
        GameSounds::Register(audio);
        AdOptions options;
        options.loadSeconds = 0.0f;
        ads = std::make_unique<AdService>(options);
        AdService::SetCurrent(ads.get());
        // With a loading time of zero, a tick of no duration is enough to bring the video in
        // before the game launches.
        ads->Tick(0.0f);
    }
    // Clears the global pointers while `audio` and `ads` still exist; both are destroyed later,
    // with the fixture.
    void TearDown() override {
        CoreLoopFixture::TearDown();
        AudioManager::SetCurrent(nullptr);
        AdService::SetCurrent(nullptr);
    }
    // Looks through all clips recorded since the last Clear, so other sounds played alongside do
    // not matter.
    bool Played(const std::string& name) const {
        const std::vector<std::string> clips = recorder->PlayedClips();
        return std::find(clips.begin(), clips.end(), name) != clips.end();
    }

    AudioManager audio;
    RecordingAudioBackend* recorder = nullptr;
    std::unique_ptr<AdService> ads;
};

TEST_F(ActionSoundsTest, EachActionPlaysItsSound) {
    struct Case {
        const char* action;
        std::function<void()> act;
        const char* sound;
    };
    const Case cases[] = {
        {"a tap on the scene", [this]() { Tap(); }, "Click"},
        {"an upgrade bought",
         [this]() {
             gm().AddMoney(1000.0f);
             // Drops whatever adding the money played, so the sound must come from the button.
             recorder->Clear();
             // A failed ASSERT returns from this lambda only; the loop goes on to its own check
             // and the next case.
             ASSERT_TRUE(UiSystem::Get().PressWidget(engine->GetScene(), "Speed.upgradeButton"));
         },
         "LevelUp"},
        {"a stage completed",
         [this]() {
             // Half a unit short of the goal, so that the WaterAdded call completes the stage.
             gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
             gm().WaterAdded(false);
         },
         "Fanfare"},
        {"a pop-up opening",
         [this]() {
             gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
             gm().WaterAdded(false);
             // Cleared after the completion, so the pop has to sound during the two seconds that
             // follow.
             recorder->Clear();
             Seconds(2.0f);  // the level-complete pop-up opens after the stage's delay
         },
         "Pop"},
        {"a reward paid",
         [this]() {
             gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
             gm().WaterAdded(false);
             // Leaves LoadNextStage as the one step that can supply the coin.
             recorder->Clear();
             gm().LoadNextStage(false);
         },
         "Coin"},
        {"an offer sliding in", [this]() { ui().StartDoubleMoneyAd(); }, "Whoosh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Each case gets its own engine, destroyed at the end of the pass, so a completed stage or
        // open pop-up does not run on into the next case.
        Launch();
        KeepPoolFromFilling();
        // Comes after the launch, so sounds made while starting up cannot satisfy the check.
        recorder->Clear();
        c.act();
        EXPECT_TRUE(Played(c.sound)) << "expected " << c.sound;
        engine.reset();
    }
}

}  // namespace
