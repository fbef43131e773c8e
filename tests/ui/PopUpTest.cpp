// The stage pop-up on its own: a panel with its two buttons (and a video player for one case), the
// house-ads service to say whether a video is ready, stepped in 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "ui/PopUpScript.h"

namespace {

// Used for both the ad service and the engine, so the waits below can be counted in frames: 0.75 s
// is 45 and 2.5 s is 150.
constexpr float Frame = 1.0f / 60.0f;

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time and Input are static and would otherwise carry a time scale or a press over from
        // another test.
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        engine->LoadScene([this](Scene& scene) {
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>().Stretch();
            GameObject& root = scene.CreateObject("popup", &canvas.transform);
            root.AddComponent<RectTransform>().Stretch();
            popup = &root.AddComponent<PopUpScript>();
            popup->titleTMP = &scene.CreateObject("title", &root.transform).AddComponent<Text>();
            popup->descriptionTMP =
                &scene.CreateObject("description", &root.transform).AddComponent<Text>();
            popup->mainButton = &MakeButton(scene, root, "popup.mainButton");
            popup->bonusButton = &MakeButton(scene, root, "popup.bonusButton");
            player = &scene.CreateObject("video", &root.transform).AddComponent<VideoPlayer>();
            // The pop-up starts hidden, so it is the set-up call that has to show it. The pointers
            // taken above stay valid until the engine is reset.
            root.SetActive(false);
        });
        Frames(1);
    }

    void TearDown() override {
        // The scene goes first, while the ad service it may ask for a video still exists.
        engine.reset();
        AdService::SetCurrent(nullptr);
        ads.reset();
        Time::Reset();
        Input::Reset();
    }

    static Button& MakeButton(Scene& scene, GameObject& parent, const std::string& name) {
        GameObject& object = scene.CreateObject(name, &parent.transform);
        object.AddComponent<RectTransform>();
        return object.AddComponent<Button>();
    }

    // A video is ready after `loadSeconds` of real time, or never.
    void UseAds(bool isFilled, float loadSeconds = 0.0f) {
        AdOptions options;
        options.fillMode = isFilled ? AdFillMode::Always : AdFillMode::Never;
        options.loadSeconds = loadSeconds;
        ads = std::make_unique<AdService>(options);
        AdService::SetCurrent(ads.get());
        ads->Tick(0.0f);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // SetUp runs a frame before a test has chosen its ads, so there may be no service yet.
            if (ads) {
                ads->Tick(Frame);
            }
            engine->Step(Frame);
        }
    }
    // Rounded and not cut off, because the division can land just under a whole number and lose a
    // frame. 2.45 s gives 147 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / Frame))); }

    void Open() {
        popup->SetupButton(
            "Title", "Text", [this] { ++mainPresses; }, [this] { ++bonusPresses; });
    }

    bool IsMainUsable() const { return popup->mainButton->IsInteractable(); }
    bool IsBonusUsable() const { return popup->bonusButton->IsInteractable(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<AdService> ads;
    PopUpScript* popup = nullptr;
    // Not attached to the pop-up here; the clip test does that itself, so the others run without a
    // player.
    VideoPlayer* player = nullptr;
    int mainPresses = 0;
    int bonusPresses = 0;
};

TEST_F(PopUpTest, WithAVideoReadyTheBonusButtonIsUsableAtOnceAndTheMainOneAfterTwoAndAHalfSeconds) {
    UseAds(true);
    Open();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->titleTMP->text, "Title");
    EXPECT_EQ(popup->descriptionTMP->text, "Text");
    EXPECT_TRUE(IsBonusUsable());
    EXPECT_FALSE(IsMainUsable());
    // 147 frames, three short of the 150 that make 2.5 s; the six added next take it to 153.
    Seconds(2.45f);
    EXPECT_FALSE(IsMainUsable());
    Seconds(0.1f);
    EXPECT_TRUE(IsMainUsable());
}

TEST_F(PopUpTest, WithNoVideoTheBonusButtonWaitsForOneAndTheMainOneIsUsableWithinAShortDelay) {
    UseAds(true, 2.0f);  // the first video comes in two seconds
    // Without a video the set-up leaves the main button as it finds it, so it is locked here to
    // make the short delay visible.
    popup->mainButton->SetInteractable(false);
    Open();
    EXPECT_FALSE(IsBonusUsable());
    EXPECT_FALSE(IsMainUsable());
    // 42 frames, just under the 45 of the 0.75 s delay; the next six pass it.
    Seconds(0.7f);
    EXPECT_FALSE(IsMainUsable());
    Seconds(0.1f);
    EXPECT_TRUE(IsMainUsable());
    EXPECT_FALSE(IsBonusUsable());
    // The video becomes ready at 2 s; the poll sees it within 0.1 s.
    Seconds(2.0f - 0.8f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    Seconds(0.1f);
    EXPECT_TRUE(IsBonusUsable());
    EXPECT_FALSE(popup->IsInvoking("AttemptToDisplayAd")) << "the poll ends once it saw a video";
}

TEST_F(PopUpTest, AMainButtonLeftUsableByAnEarlierShowingIsUsableAtOnceWithNoVideo) {
    UseAds(false);
    Open();
    Seconds(1.0f);
    ASSERT_TRUE(IsMainUsable());
    popup->GetGameObject().SetActive(false);
    Open();
    EXPECT_TRUE(IsMainUsable());
}

TEST_F(PopUpTest, APopUpHiddenBeforeItsDelayKeepsItsMainButtonLockedUntilTheNextSetUp) {
    UseAds(true);
    Open();
    Seconds(1.0f);
    popup->GetGameObject().SetActive(false);
    // Longer than the whole 2.5 s wait, so a delay still running behind the hidden pop-up would
    // have unlocked the button.
    Seconds(3.0f);
    EXPECT_FALSE(IsMainUsable());
    popup->GetGameObject().SetActive(true);
    Seconds(3.0f);
    EXPECT_FALSE(IsMainUsable()) << "hiding ended the wait for good";
}

TEST_F(PopUpTest, AHiddenPopUpStopsPollingForAVideo) {
    UseAds(false);
    Open();
    Seconds(0.5f);
    EXPECT_TRUE(popup->IsInvoking("AttemptToDisplayAd"));
    popup->GetGameObject().SetActive(false);
    Seconds(0.2f);
    EXPECT_FALSE(popup->IsInvoking("AttemptToDisplayAd"));
}

TEST_F(PopUpTest, APauseForAnAdLengthensTheMainButtonsWait) {
    UseAds(true);
    Open();
    Seconds(1.0f);
    Time::timeScale = 0.0f;
    Seconds(5.0f);
    Time::timeScale = 1.0f;
    // The wait counts game time: 1 s before the pause and 1.4 s after it make 2.4 s, and the 5 s
    // at time scale 0 add nothing. The next 0.15 s reach 2.55 s.
    Seconds(1.4f);
    EXPECT_FALSE(IsMainUsable());
    Seconds(0.15f);
    EXPECT_TRUE(IsMainUsable());
}

TEST_F(PopUpTest, ReopeningReplacesBothClickListeners) {
    UseAds(true);
    Open();
    int newMain = 0;
    int newBonus = 0;
    popup->SetupButton(
        "Again", "Text", [&newMain] { ++newMain; }, [&newBonus] { ++newBonus; });
    // Past the 2.5 s lock, so that the click on the main button counts.
    Seconds(2.6f);
    popup->mainButton->Click();
    popup->bonusButton->Click();
    EXPECT_EQ(mainPresses + bonusPresses, 0);
    EXPECT_EQ(newMain, 1);
    EXPECT_EQ(newBonus, 1);
    EXPECT_EQ(popup->titleTMP->text, "Again");
}

TEST_F(PopUpTest, AReopenedPopUpKeepsOnlyItsNewestDelay) {
    UseAds(false);
    popup->mainButton->SetInteractable(false);
    Open();
    Seconds(0.5f);
    UseAds(true);
    Open();  // again, now with a video: a fresh 2.5 s
    // One second after the first showing, whose 0.75 s would have run out by now, but only 0.5 s
    // into the new 2.5 s wait.
    Seconds(0.5f);
    EXPECT_FALSE(IsMainUsable()) << "the first showing's 0.75 s must not unlock it";
}

TEST_F(PopUpTest, TheClipGoesToTheVideoPlayerAndAPopUpWithoutOneIgnoresIt) {
    UseAds(false);
    popup->videoPlayer = player;
    popup->SetupButton(
        "Bonus", "Text", [] {}, [] {}, "Preview");
    EXPECT_EQ(player->clipName, "Preview");
    EXPECT_TRUE(player->isPlaying);

    // The player object still exists but is detached, so its clip name must keep the earlier value
    // while the pop-up opens as usual.
    popup->videoPlayer = nullptr;
    popup->SetupButton(
        "Bonus", "Text", [] {}, [] {}, "Other");
    EXPECT_EQ(player->clipName, "Preview");
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(PopUpTest, TheShownDescriptionIsBrokenIntoLinesWhileTheTextStaysAsGiven) {
    struct Case {
        const char* text;
        int columns;
        const char* lines;
    };
    // A line may fill its columns exactly: "one two" is 7 long and fits in 7. In the first case
    // "While you were gone you" takes 23 of 24, so "earned" moves down. A word longer than the
    // limit gets a line of its own and is not split, and 0 columns turns breaking off, double
    // spaces included.
    const Case cases[] = {
        {"While you were gone you earned $600.", 24, "While you were gone you<br>earned $600."},
        {"one two three", 7, "one two<br>three"},
        {"exactly seven", 7, "exactly<br>seven"},
        {"a averyveryverylongword b", 6, "a<br>averyveryverylongword<br>b"},
        {"kept  as  words", 0, "kept  as  words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PopUpScript::BreakIntoLines(c.text, c.columns), c.lines);
    }
    Text& lines = engine->GetScene().CreateObject("lines").AddComponent<Text>();
    // The broken text goes to this second label, while descriptionTMP keeps the string as it was
    // given.
    popup->descriptionLinesTMP = &lines;
    popup->descriptionColumns = 24;
    UseAds(false);
    popup->SetupButton(
        "Welcome Back", cases[0].text, [] {}, [] {});
    EXPECT_EQ(popup->descriptionTMP->text, cases[0].text);
    EXPECT_EQ(lines.text, cases[0].lines);
}

}  // namespace
