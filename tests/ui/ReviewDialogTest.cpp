// The store-review dialog in the game as it ships: it appears 95 s into the stages that ask, the
// game stands still behind it, its buttons answer the prompt, and the answer decides whether a
// later stage asks again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "content/GameScene.h"
#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class ReviewDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        FreshSave();
    }

    // A player past the tutorial who has never answered the prompt.
    void FreshSave() {
        engine.reset();
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        store->SaveBool("hasCompletedTutorial", true);
    }

    void TearDown() override {
        engine.reset();
        prompt.reset();
        SaveStore::SetCurrent(nullptr);
        store.reset();
        WallClock::Reset();
        Time::Reset();
        Input::Reset();
    }

    // A launch of the game on `stage`, with a prompt of its own as a new run has.
    void Launch(int stage) {
        engine.reset();
        store->SaveInt("currentStageNum", stage);
        prompt = std::make_unique<ReviewPrompt>();
        ReviewPrompt::SetCurrent(prompt.get());
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(Frame);
    }

    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine->Step(Frame);
        }
    }

    bool IsOnScreen(const char* widget) {
        return UiSystem::Get().FindShownWidget(engine->GetScene(), widget) != nullptr;
    }

    bool Press(const char* widget) {
        return UiSystem::Get().PressWidget(engine->GetScene(), widget);
    }

    // Launches `stage`, plays to just past the prompt's moment and leaves the dialog fully in.
    void OpenOn(int stage) {
        Launch(stage);
        Seconds(95.1f);
        ASSERT_TRUE(prompt->IsDialogShown());
        Seconds(0.5f);
    }

    std::unique_ptr<SaveStore> store;
    std::unique_ptr<ReviewPrompt> prompt;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(ReviewDialogTest, AppearsNinetyFiveSecondsIntoStageOneAndTheGameWaitsBehindIt) {
    struct Case {
        int stage;
        bool isAsked;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stage);
        Launch(c.stage);
        Seconds(94.5f);
        EXPECT_FALSE(IsOnScreen("reviewNotNowButton"));
        Seconds(1.0f);
        EXPECT_EQ(IsOnScreen("reviewNotNowButton"), c.isAsked);
        for (const char* star : {"reviewStarButton1", "reviewStarButton2", "reviewStarButton3",
                                 "reviewStarButton4", "reviewStarButton5"}) {
            EXPECT_EQ(IsOnScreen(star), c.isAsked) << star;
        }
        // While the player answers, the stage does not play on unseen.
        const float water = GameplayManager::Instance->currentWaterLevel;
        const float duration = GameplayManager::Instance->levelDuration;
        Seconds(10.0f);
        EXPECT_EQ(GameplayManager::Instance->currentWaterLevel == water, c.isAsked);
        EXPECT_EQ(GameplayManager::Instance->levelDuration == duration, c.isAsked);
        EXPECT_EQ(Time::timeScale, c.isAsked ? 0.0f : 1.0f);
    }
}

TEST_F(ReviewDialogTest, ATapAsTheCardAppearsDoesNotRateTheGame) {
    Launch(1);
    Seconds(95.0f);
    ASSERT_TRUE(prompt->IsDialogShown());
    Seconds(0.1f);
    // The card is growing in: its stars are on screen but take no press yet.
    ASSERT_TRUE(IsOnScreen("reviewStarButton1"));
    Press("reviewStarButton1");
    EXPECT_TRUE(prompt->IsDialogShown());
    EXPECT_EQ(prompt->SavedAnswer(), std::nullopt);
    Seconds(0.4f);
    Press("reviewStarButton1");
    EXPECT_FALSE(prompt->IsDialogShown());
    EXPECT_EQ(prompt->SavedAnswer(), 1);
}

TEST_F(ReviewDialogTest, StarsCloseTheDialogForGoodAndNotNowAsksAgainAtTheNextStage) {
    struct Case {
        const char* button;
        int answer;
        bool isAskedAgain;  // on stage 3, in a later run
    };
    for (const Case& c : {Case{"reviewNotNowButton", ReviewPrompt::NotNow, true},
                          Case{"reviewStarButton4", 4, false}}) {
        SCOPED_TRACE(c.button);
        FreshSave();
        OpenOn(1);
        ASSERT_TRUE(Press(c.button));
        EXPECT_EQ(store->LoadInt(ReviewPrompt::AnswerKey, -1), c.answer);
        EXPECT_EQ(Time::timeScale, 1.0f) << "the game plays on as soon as the player answered";
        Seconds(0.5f);
        EXPECT_FALSE(IsOnScreen("reviewNotNowButton")) << "the card has shrunk away";
        EXPECT_EQ(prompt->ShownCount(), 1);

        Launch(3);
        Seconds(96.0f);
        EXPECT_EQ(prompt->RequestCount(), 1);
        EXPECT_EQ(IsOnScreen("reviewNotNowButton"), c.isAskedAgain);
    }
}

// Put off with "not now", the dialog hides with its card shrunk and its dim cleared, and keeps
// that look while hidden; asked again in the same run, it grows in from it to the full card.
TEST_F(ReviewDialogTest, AHiddenDialogKeepsItsHiddenLookAndGrowsInAgainWhenAskedAgain) {
    OpenOn(1);
    GameObject* layer = engine->GetScene().Find("reviewDialog");
    ASSERT_NE(layer, nullptr);
    Transform* cardTransform = layer->transform.Find("Card");
    ASSERT_NE(cardTransform, nullptr);
    GameObject* card = &cardTransform->GetGameObject();
    const Image* dim = layer->GetComponent<Image>();
    ASSERT_NE(dim, nullptr);
    const float shownAlpha = dim->color.a;
    EXPECT_GT(shownAlpha, 0.0f);
    EXPECT_EQ(card->transform.localScale, glm::vec3(1.0f));

    ASSERT_TRUE(Press("reviewNotNowButton"));
    Seconds(0.5f);
    const glm::vec3 hiddenScale = card->transform.localScale;
    EXPECT_LT(hiddenScale.x, 1.0f);
    EXPECT_EQ(dim->color.a, 0.0f);
    Seconds(2.0f);
    EXPECT_EQ(card->transform.localScale, hiddenScale);
    EXPECT_EQ(dim->color.a, 0.0f);

    prompt->RequestReview();
    ASSERT_TRUE(prompt->IsDialogShown());
    engine->Step(Frame);
    EXPECT_GT(card->transform.localScale.x, hiddenScale.x);
    EXPECT_LT(card->transform.localScale.x, 1.0f) << "it grows in, not at once";
    Seconds(0.5f);
    EXPECT_EQ(card->transform.localScale, glm::vec3(1.0f));
    EXPECT_EQ(dim->color.a, shownAlpha);
}
