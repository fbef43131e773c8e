// The timed offer buttons on the smallest scene that shows them: the interface manager with the
// offers' rest and shown positions, and the double-money and dual offer buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/DoubleMoneyScript.h"
#include "ui/DualAdScript.h"
#include "ui/UIManager.h"

namespace {

// The tests build a small scene by hand, with a rest and a shown anchor for each offer, and drive
// the offers' countdowns in fixed frames of a sixtieth of a second. SetUp wires the interface
// manager and both buttons together and runs one frame, after which the offers are hidden. A test
// then puts an offer on screen through AnnounceDoubleMoney or ShowDual, lets time pass with Run,
// and reads the clock, the ring, the position and the active state. An offer left alone runs out,
// slides back to its rest anchor and is deactivated.
const glm::vec3 DoubleMoneyRest{700.0f, 1500.0f, 0.0f};
// Shown and rest lie 280 units apart on x (700 - 420), so an offer is nearer to rest once it has
// passed x = 560. The dual offer mirrors this on the negative side.
const glm::vec3 DoubleMoneyShown{420.0f, 1500.0f, 0.0f};
const glm::vec3 DualRest{-700.0f, 1300.0f, 0.0f};
const glm::vec3 DualShown{-420.0f, 1300.0f, 0.0f};

class TimedOfferScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        // The scene owns the objects made here; the fixture keeps plain pointers to them, which
        // are valid only as long as the engine holds this scene.
        engine->LoadScene([this](Scene& scene) {
            gm = &scene.CreateObject("GameplayManager").AddComponent<GameplayManager>();
            GameObject& uiObject = scene.CreateObject("UIManager");
            ui = &uiObject.AddComponent<UIManager>();
            ui->doubleMoneyAdStart = &MakeAnchor(scene, "DoubleMoneyAdStart", DoubleMoneyRest);
            ui->doubleMoneyAdEnd = &MakeAnchor(scene, "DoubleMoneyAdEnd", DoubleMoneyShown);
            ui->dualAdStart = &MakeAnchor(scene, "DualAdStart", DualRest);
            ui->dualAdEnd = &MakeAnchor(scene, "DualAdEnd", DualShown);

            GameObject& moneyButton = scene.CreateObject("DoubleMoneyButton");
            // The button starts exactly on its rest anchor, the same point the slide back has to
            // reach later.
            moneyButton.transform.localPosition = DoubleMoneyRest;
            doubleMoney = &moneyButton.AddComponent<DoubleMoneyScript>();
            doubleMoney->circleTimer =
                &scene.CreateObject("Ring", &moneyButton.transform).AddComponent<Image>();
            ui->doubleMoneyButton = &moneyButton;

            GameObject& dualButton = scene.CreateObject("DualAdButton");
            dualButton.transform.localPosition = DualRest;
            dual = &dualButton.AddComponent<DualAdScript>();
            dual->circleTimer =
                &scene.CreateObject("Ring", &dualButton.transform).AddComponent<Image>();
            dual->bonusTMP =
                &scene.CreateObject("Caption", &dualButton.transform).AddComponent<Text>();
            dual->speedString = "Speed x1.75";
            dual->squadString = "20 big droplets";
            dual->speedBoys = &scene.CreateObject("SpeedBoys", &dualButton.transform);
            dual->fatBoys = &scene.CreateObject("FatBoys", &dualButton.transform);
            ui->dualAdButton = &dualButton;
        });
        Run(Frame);                  // every Start: both offers hidden at rest
        gm->isLevelComplete = true;  // the game asks for no offer of its own here
    }

    // The engine goes first, so the scene is gone before the shared clock and input are reset for
    // the next test. The raw pointers of the fixture must not be used after this.
    void TearDown() override {
        engine.reset();
        Time::Reset();
        Input::Reset();
    }

    // The anchor is created without a parent, so its local position is also its world position,
    // which is what DistanceTo compares.
    static Transform& MakeAnchor(Scene& scene, const std::string& name, const glm::vec3& at) {
        GameObject& anchor = scene.CreateObject(name);
        anchor.transform.localPosition = at;
        return anchor.transform;
    }

    void Run(float seconds) {
        // Rounding to the nearest whole frame keeps float error from dropping one: 29.95 s gives
        // 1797 frames, where cutting off a quotient just below that would give 1796.
        const int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            engine->Step(Frame);
        }
    }

    // The double-money offer put on screen the way the interface announces it.
    void AnnounceDoubleMoney() {
        GameObject& button = doubleMoney->GetGameObject();
        button.SetActive(true);
        doubleMoney->SetupDoubleMoneyAd();
        // The offer is placed straight on its shown position instead of sliding in, so the tests
        // can expect it to stand still from the first frame.
        button.transform.SetPosition(DoubleMoneyShown);
    }

    void ShowDual(bool isSpeedAd) {
        GameObject& button = dual->GetGameObject();
        button.SetActive(true);
        dual->SetupDualAdButton(isSpeedAd);
        button.transform.SetPosition(DualShown);
    }

    static float DistanceTo(const Component& offer, const glm::vec3& point) {
        return glm::length(offer.GetTransform().GetPosition() - point);
    }

    static constexpr float Frame = 1.0f / 60.0f;
    std::unique_ptr<Engine> engine;
    GameplayManager* gm = nullptr;
    UIManager* ui = nullptr;
    DoubleMoneyScript* doubleMoney = nullptr;
    DualAdScript* dual = nullptr;
};

TEST_F(TimedOfferScene, OffersStartHiddenWithTheirDefaultLifetimes) {
    EXPECT_FALSE(doubleMoney->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(dual->GetGameObject().IsActiveSelf());
    EXPECT_EQ(doubleMoney->maxTime, 30.0f);
    EXPECT_EQ(dual->maxTime, 10.0f);
}

TEST_F(TimedOfferScene, DoubleMoneyRingShowsTheShareOfTimeLeft) {
    AnnounceDoubleMoney();
    EXPECT_EQ(doubleMoney->timeRemaining, 30.0f);
    EXPECT_EQ(doubleMoney->circleTimer->fillAmount, 1.0f);
    struct Case {
        float after;  // seconds since the announcement
        float fill;
    };
    // The fill is the time left over the full 30 s: after 7.5 s it is 22.5 / 30 = 0.75, and after
    // 29.5 s only 0.5 / 30 is left.
    const Case cases[] = {{7.5f, 0.75f}, {15.0f, 0.5f}, {29.5f, 0.5f / 30.0f}};
    float elapsed = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // The cases count from the announcement, so only the difference is run: 7.5 s, then 7.5 s
        // more, then 14.5 s.
        Run(c.after - elapsed);
        elapsed = c.after;
        EXPECT_NEAR(doubleMoney->timeRemaining, 30.0f - c.after, 1e-3f);
        EXPECT_NEAR(doubleMoney->circleTimer->fillAmount, c.fill, 1e-4f);
    }
}

TEST_F(TimedOfferScene, DoubleMoneyOfferLeftAloneSlidesBackAfterThirtySecondsAndHides) {
    AnnounceDoubleMoney();
    // That is 1797 frames, three short of the thirty seconds.
    Run(29.95f);
    EXPECT_TRUE(doubleMoney->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(DistanceTo(*doubleMoney, DoubleMoneyShown), 0.0f, 1e-3f) << "not moving yet";

    Run(0.1f);  // the time is up
    EXPECT_TRUE(doubleMoney->GetGameObject().IsActiveSelf());
    // Only about 0.05 s of the 0.25 s slide has passed, yet the offer is already past the halfway
    // point: the slide starts fast, as a steady one would have covered about a fifth.
    EXPECT_LT(DistanceTo(*doubleMoney, DoubleMoneyRest),
              DistanceTo(*doubleMoney, DoubleMoneyShown));
    EXPECT_EQ(doubleMoney->circleTimer->fillAmount, 0.0f) << "a negative remainder: empty ring";
    Run(0.15f);
    EXPECT_TRUE(doubleMoney->GetGameObject().IsActiveSelf()) << "the slide takes 0.25 s";
    // Now 30.25 s have passed since the announcement, which is the lifetime plus the whole slide.
    Run(0.05f);
    EXPECT_FALSE(doubleMoney->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(DistanceTo(*doubleMoney, DoubleMoneyRest), 0.0f, 1e-2f);
}

TEST_F(TimedOfferScene, PauseForAnAdStopsBothCountdownsWhereTheyStood) {
    AnnounceDoubleMoney();
    ShowDual(true);
    Run(4.0f);
    Time::timeScale = 0.0f;
    // These 3600 frames are stepped at a time scale of zero, so the clocks stay at 30 - 4 = 26 s
    // and 10 - 4 = 6 s.
    Run(60.0f);
    EXPECT_NEAR(doubleMoney->timeRemaining, 26.0f, 1e-3f);
    EXPECT_NEAR(dual->timeRemaining, 6.0f, 1e-3f);
    EXPECT_NEAR(doubleMoney->circleTimer->fillAmount, 26.0f / 30.0f, 1e-4f);
    EXPECT_TRUE(dual->GetGameObject().IsActiveSelf());
    Time::timeScale = 1.0f;
    // The dual offer has about 0.1 s left here and must not have started to move.
    Run(5.9f);
    EXPECT_NEAR(DistanceTo(*dual, DualShown), 0.0f, 1e-3f);
    // Half a second covers the last 0.1 s and the 0.25 s slide of the dual offer. The other clock
    // reads 30 - 4 - 5.9 - 0.5 = 19.6 s.
    Run(0.5f);
    EXPECT_FALSE(dual->GetGameObject().IsActiveSelf()) << "ten seconds of game time in all";
    EXPECT_TRUE(doubleMoney->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(doubleMoney->timeRemaining, 19.6f, 1e-2f);
}

TEST_F(TimedOfferScene, OfferAnnouncedRightAfterItsSlideBackIsNotDraggedAway) {
    AnnounceDoubleMoney();
    // The lifetime and the slide end at 30.25 s, so the offer has only just hidden when it is
    // announced again.
    Run(30.3f);
    ASSERT_FALSE(doubleMoney->GetGameObject().IsActiveSelf());
    AnnounceDoubleMoney();
    // Twice the length of a slide: a slide still running from the first showing would have pulled
    // the offer off its place by now.
    Run(0.5f);
    EXPECT_TRUE(doubleMoney->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(DistanceTo(*doubleMoney, DoubleMoneyShown), 0.0f, 1e-3f);
    EXPECT_NEAR(doubleMoney->timeRemaining, 29.5f, 1e-3f);
}

TEST_F(TimedOfferScene, DualOfferShowsTheChosenFormAndRestartsItsClock) {
    struct Case {
        bool isSpeedAd;
        const char* caption;
    };
    // The first form comes back as the third case, so switching is checked in both directions.
    // From the second case on the offer is still on screen with 7.5 s left, so reading 10 s again
    // shows that the clock was restarted.
    const Case cases[] = {{true, "Speed x1.75"}, {false, "20 big droplets"}, {true, "Speed x1.75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ShowDual(c.isSpeedAd);
        EXPECT_EQ(dual->speedBoys->IsActiveSelf(), c.isSpeedAd);
        EXPECT_EQ(dual->fatBoys->IsActiveSelf(), !c.isSpeedAd);
        EXPECT_EQ(dual->bonusTMP->text, c.caption);
        EXPECT_EQ(dual->timeRemaining, 10.0f);
        EXPECT_EQ(dual->circleTimer->fillAmount, 1.0f);
        Run(2.5f);
        EXPECT_NEAR(dual->circleTimer->fillAmount, 0.75f, 1e-4f);
    }
}

TEST_F(TimedOfferScene, DualOfferSlidesBackToItsOwnRestPosition) {
    ShowDual(false);
    // Ten seconds of lifetime and 0.25 s of slide fit into this with three frames to spare.
    Run(10.3f);
    EXPECT_FALSE(dual->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(DistanceTo(*dual, DualRest), 0.0f, 1e-2f);
}

}  // namespace
