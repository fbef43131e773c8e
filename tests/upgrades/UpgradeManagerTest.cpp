/*
 * Checks how upgrade levels become gameplay values and prices, and how paid, free and saved levels
 * move between the upgrade manager, the gameplay manager and the store. The value formula is
 * tested alone as a static function, while the other tests run a launched game from
 * CoreLoopFixture. Saved levels and config values are set before Launch, because start-up is when
 * they take effect. Listeners that should hear start-up subscribe before Launch and the others
 * after it, and they leave before the locals they capture go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CoreLoopFixture.h"

namespace {

// The step for reaching level n is 1 + n / 5 in whole numbers. Level 4 to 5 adds 2 (5 to 7), level
// 9 to 10 adds 3 (15 to 18), and level 14 to 15 adds 4 (30 to 34).
TEST(UpgradeValueTest, EachLevelAddsOneStepPlusOneMoreEveryFifthLevel) {
    const float expected[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 18, 21, 24, 27, 30, 34};
    for (int level = 0; level < 16; ++level) {
        EXPECT_EQ(UpgradeManager::CalculateGenericValue(1.0f, level, 1.0f), expected[level])
            << "level " << level;
    }
    // A fractional step accumulates in single precision, as the game shows it.
    EXPECT_EQ(UpgradeManager::CalculateGenericValue(0.5f, 6, 0.1f),
              0.5f + 0.1f + 0.1f + 0.1f + 0.1f + (1.0f * 0.1f + 0.1f) + (1.0f * 0.1f + 0.1f));
}

class UpgradePriceTest : public CoreLoopFixture {};

TEST_F(UpgradePriceTest, PricesFollowTheFormulaAndRoundHalvesToEven) {
    Launch();
    struct Case {
        int level;
        float price;
    };
    // With k = 10: raw 40.5 after level 1 gives 40, 157.5 after level 5 gives 158, 402.5 after
    // level 9 gives 402.
    const Case cases[] = {{0, 20},  {1, 40},  {2, 63},   {3, 89},   {4, 120},
                          {5, 158}, {9, 402}, {10, 495}, {20, 2520}};
    for (const Case& c : cases) {
        EXPECT_EQ(um().CalculateNextLevelCost(static_cast<float>(c.level)), c.price)
            << "after level " << c.level;
    }
    // Changed after Launch on purpose: the cost is worked out from the field at each call, so no
    // restart is needed.
    um().ugpradeCostPerLevel = 5.0f;
    // 10 + 5 = 15 at level 0: the price is 10 + k.
    EXPECT_EQ(um().CalculateNextLevelCost(0.0f), 15.0f);
}

class UpgradeManagerTest : public CoreLoopFixture {};

TEST_F(UpgradeManagerTest, StartUpHandsTheValuesToTheGameplayAndAnnouncesSizeIncomeSpeed) {
    std::vector<std::pair<UpgradeType, float>> events;
    Subscription token = UpgradeManager::OnUpgradeUpdated.Subscribe(
        [&](UpgradeType type, int, float price) { events.emplace_back(type, price); });
    // Speed at level 2 should announce 63 and Income at level 5 should announce 158. Size has no
    // saved level, so it starts at 0 with the price 20.
    store->SaveInt("currentSpawnRateLevel", 2);
    store->SaveInt("currentIncomeLevel", 5);
    Launch();
    token.Leave();

    // Stops the test here on a wrong count, since the lines below index into events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], std::make_pair(UpgradeType::Size, 20.0f));
    EXPECT_EQ(events[1], std::make_pair(UpgradeType::Income, 158.0f));
    EXPECT_EQ(events[2], std::make_pair(UpgradeType::Speed, 63.0f));
    // 30 + 6 + 6 droplets a minute is one every 60/42 s.
    EXPECT_EQ(gm().currentSpawnRate, 60.0f / 42.0f);
    EXPECT_EQ(gm().currentDropletSize, 1.0f);
    EXPECT_EQ(gm().currentIncome, 7.0f);
    EXPECT_EQ(gm().waterTriggerRate, (60.0f / 42.0f) / 1.0f);
}

TEST_F(UpgradeManagerTest, PaidUpgradeShowsTheNewMoneyBeforeTheNewPrice) {
    Launch();
    gm().money = 100.0f;
    std::vector<std::string> order;
    Subscription money = GameplayManager::OnMoneyChanged.Subscribe(
        [&](float m) { order.push_back("money " + std::to_string(static_cast<int>(m))); });
    Subscription upgrade =
        UpgradeManager::OnUpgradeUpdated.Subscribe([&](UpgradeType, int level, float price) {
            order.push_back("level " + std::to_string(level) + " " +
                            std::to_string(static_cast<int>(price)));
        });
    // Listeners hear the 80 left from 100 first and the new level after it, so anything that
    // compares money with the old price runs once before the new price arrives.
    um().UpgradeIncome(false);
    money.Leave();
    upgrade.Leave();

    EXPECT_EQ(order, (std::vector<std::string>{"money 80", "level 1 40"}));
    EXPECT_EQ(gm().money, 80.0f);
    EXPECT_EQ(gm().currentIncome, 2.0f);
}

TEST_F(UpgradeManagerTest, FreeUpgradeLeavesTheMoneyAndStillAnnouncesTheLevel) {
    Launch();
    int announced = 0;
    Subscription token =
        UpgradeManager::OnUpgradeUpdated.Subscribe([&](UpgradeType type, int level, float) {
            // Counts just the Size event at level 1, so the total of 1 means it was announced
            // exactly once.
            announced += type == UpgradeType::Size && level == 1 ? 1 : 0;
        });
    um().UpgradeDropletSize(true);
    token.Leave();
    EXPECT_EQ(gm().money, 20.0f);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(gm().currentDropletSize, 2.0f);
    EXPECT_EQ(um().nextDropletSizeCost, 40.0f);
}

// The manager subtracts the price without comparing it to the money, so 20 ends at -40 after
// prices of 20 and 40. Callers have to check first, as the buttons do by being disabled.
TEST_F(UpgradeManagerTest, NothingRefusesAPaidUpgradeTheMoneyCannotCover) {
    Launch();
    um().UpgradeSpawnRate(false);
    um().UpgradeSpawnRate(false);
    EXPECT_EQ(gm().money, 20.0f - 20.0f - 40.0f);
    EXPECT_EQ(um().currentSpawnRateLevel, 2);
}

TEST_F(UpgradeManagerTest, StreamModeIncomeIgnoresTheSceneValuesAndPricesComeFromTheList) {
    config.gameplay.isDropletGameplay = false;
    config.upgrades.baseIncome = 50.0f;
    config.upgrades.incomePerLevel = 9.0f;
    config.upgrades.streamUpgradeCostPerLevel = {5.0f, 8.0f, 13.0f};
    Launch();
    // The same series as base 1 and step 1, although the config says 50 and 9. Each round checks
    // the current level before granting the next.
    const float incomes[] = {1, 2, 3, 4, 5, 7};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(gm().currentIncome, incomes[level]) << "level " << level;
        um().UpgradeIncome(true);
    }
    EXPECT_EQ(um().CalculateNextLevelCost(0.0f), 5.0f);
    EXPECT_EQ(um().CalculateNextLevelCost(2.0f), 13.0f);
    // Past the end of the list the last price holds rather than reading beyond it.
    EXPECT_EQ(um().CalculateNextLevelCost(7.0f), 13.0f);
}

TEST_F(UpgradeManagerTest, LevelsAreSavedWhenTheStageCompletesAndComeBackOnTheNextLaunch) {
    Launch();
    um().UpgradeSpawnRate(true);
    um().UpgradeIncome(true);
    um().UpgradeIncome(true);
    EXPECT_FALSE(store->KeyExists("currentIncomeLevel"));
    // Puts the pool just below its goal, so that the one WaterAdded call completes the stage and
    // triggers the save.
    gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
    gm().WaterAdded(false);
    // The default of -1 tells a saved level of 0 from a key that was never written.
    EXPECT_EQ(store->LoadInt("currentSpawnRateLevel", -1), 1);
    EXPECT_EQ(store->LoadInt("currentDropletSizeLevel", -1), 0);
    EXPECT_EQ(store->LoadInt("currentIncomeLevel", -1), 2);

    engine.reset();  // killed: nothing more is saved
    Launch();
    EXPECT_EQ(um().currentSpawnRateLevel, 1);
    EXPECT_EQ(um().currentIncomeLevel, 2);
    EXPECT_EQ(gm().currentIncome, 3.0f);
}

TEST_F(UpgradeManagerTest, ALevelGrantedAfterTheStageCompletedSurvivesTheReload) {
    Launch();
    gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
    gm().WaterAdded(false);
    // The save at completion still held level 0, so the 1 found after the reload cannot have come
    // from it.
    um().UpgradeIncome(true);  // a free-upgrade ad paying after the pool filled
    gm().LoadNextStage(false);
    Seconds(1.5f);
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_EQ(um().currentIncomeLevel, 1);
}

}  // namespace
