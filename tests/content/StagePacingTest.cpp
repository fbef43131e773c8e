// The game as it ships, played through its ten stages by the player the tuning aims at: a tap
// every five seconds, the cheapest upgrade bought whenever the money covers it, every stage reward
// collected plainly, every bonus-stage offer declined and the review prompt put off. The first
// stage takes about two minutes and every later one somewhat longer. Game seconds, counted in
// 1/60 s frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

#include "content/GameScene.h"
#include "gameplay/GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "ui/UIManager.h"
#include "upgrades/UpgradeManager.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int TapEveryFrames = 300;
constexpr long StageLimitFrames = 60L * 60L * 30L;  // half an hour of play

class StagePacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(1);
        WallClock::Set(Timestamp::FromUnixSeconds(1.8e9));
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
        store->SaveBool("hasCompletedTutorial", true);
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        engine->LoadScene(
            [](Scene& scene) { GameScene::Build(scene, GameScene::DefaultConfig()); });
        engine->SendFocus(true);
        engine->Step(Frame);
    }

    void TearDown() override {
        engine.reset();
        SaveStore::SetCurrent(nullptr);
        store.reset();
        WallClock::Reset();
        Time::Reset();
        Input::Reset();
    }

    void Step() {
        // The store-review dialog is put off the moment it appears.
        if (ReviewPrompt::Get().IsDialogShown()) {
            ReviewPrompt::Get().Answer(ReviewPrompt::NotNow);
        }
        if (frame % TapEveryFrames == 0) {
            Input::PressFinger(finger, {270.0f, 300.0f});
        } else if (frame % TapEveryFrames == 1) {
            Input::ReleaseFinger(finger++);
        }
        engine->Step(Frame);
        ++frame;
    }

    // Buys the cheapest upgrade when the money covers it, as the upgrade button lets a player.
    void BuyCheapest() {
        GameplayManager& gm = *GameplayManager::Instance;
        UpgradeManager& um = *UpgradeManager::Instance;
        if (gm.isLevelComplete) {
            return;
        }
        const float cheapest =
            std::min({um.nextSpawnRateCost, um.nextDropletSizeCost, um.nextIncomeCost});
        if (gm.money < cheapest) {
            return;
        }
        if (cheapest == um.nextSpawnRateCost) {
            um.UpgradeSpawnRate(false);
        } else if (cheapest == um.nextDropletSizeCost) {
            um.UpgradeDropletSize(false);
        } else {
            um.UpgradeIncome(false);
        }
    }

    // Plays the running stage to its full pool; returns its game seconds, or -1 past the limit.
    double PlayStage() {
        const long start = frame;
        while (!GameplayManager::Instance->isLevelComplete) {
            if (frame - start > StageLimitFrames) {
                return -1.0;
            }
            BuyCheapest();
            Step();
        }
        return static_cast<double>(frame - start) / 60.0;
    }

    // Collects the reward as it is offered, declines a bonus stage, and waits for the next stage.
    bool MoveOn(int nextStageNum) {
        for (int i = 0; i < 60 * 60; ++i) {
            UIManager* ui = UIManager::Instance;
            GameplayManager* gm = GameplayManager::Instance;
            if (gm != nullptr && !gm->isLevelComplete && gm->currentStageNum == nextStageNum) {
                return true;
            }
            if (ui != nullptr && ui->isLevelCompletePopupOpen) {
                ui->OnLevelCompleteButtonPressed();
            } else if (ui != nullptr && ui->isBonusStagePopupOpen) {
                ui->OnDontPlayBonusStageButtonPressed();
            }
            Step();
        }
        return false;
    }

    std::unique_ptr<SaveStore> store;
    std::unique_ptr<Engine> engine;
    long frame = 0;
    int finger = 1;
};

}  // namespace

TEST_F(StagePacingTest, FirstStageTakesAboutTwoMinutesAndEachLaterOneLonger) {
    const int stageCount = static_cast<int>(GameplayManager::Instance->stages.size());
    ASSERT_EQ(stageCount, 10);
    std::vector<double> seconds;
    std::ostringstream report;
    for (int stageNum = 0; stageNum < stageCount; ++stageNum) {
        ASSERT_EQ(GameplayManager::Instance->currentStageNum, stageNum);
        const double played = PlayStage();
        ASSERT_GT(played, 0.0) << "stage " << stageNum << " did not fill in half an hour";
        seconds.push_back(played);
        report << " " << stageNum << ":" << std::fixed << std::setprecision(0) << played << "s";
        if (stageNum + 1 < stageCount) {
            ASSERT_TRUE(MoveOn(stageNum + 1)) << "stage " << stageNum + 1 << " never started";
        }
    }
    RecordProperty("StageSeconds", report.str());
    std::cout << "[ stage times ]" << report.str() << "\n";

    EXPECT_GT(seconds[0], 100.0);
    EXPECT_LT(seconds[0], 140.0);
    for (std::size_t i = 1; i < seconds.size(); ++i) {
        EXPECT_GT(seconds[i], seconds[i - 1]) << "stage " << i << " is quicker than the one before";
        // Somewhat longer, not a wall: no stage takes more than twice the one before.
        EXPECT_LT(seconds[i], seconds[i - 1] * 2.0) << "stage " << i;
    }
}
