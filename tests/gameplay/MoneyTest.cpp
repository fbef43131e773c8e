/*
 * Checks the sums the game pays and the timed bonuses that change them: rounding of added money,
 * offline earnings, golden showers, speed boosts, squad droplets, double money and the free
 * upgrade offer. Tests launch the game, set the spawn rate or income where the sum depends on it,
 * call the manager's methods directly, and compare the balance or the events raised. In these
 * formulas the spawn rate is the number of seconds between droplets, so a larger value means fewer
 * droplets and less money.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CoreLoopFixture.h"
#include "platform/ui/Text.h"

namespace {

class MoneyTest : public CoreLoopFixture {
protected:
    // The texts of the money counters out of the pool, in spawn order.
    std::vector<std::string> CounterTexts() const {
        // Finds just the counters that are spawned at this moment, so the tests ask right after
        // the money changes, with no frames in between.
        std::vector<std::string> texts;
        for (GameObject* counter : engine->GetPool().GetSpawned("SpawnedMoneyCounter")) {
            texts.push_back(counter->GetComponentInChildren<Text>()->text);
        }
        return texts;
    }
};

TEST_F(MoneyTest, AddMoneyAddsTheWholeNumberNearestHalvesGoingToEven) {
    Launch();
    struct Case {
        float add;
        float added;
    };
    // The halves show the rule: 2.5 goes down to 2 and 3.5 up to 4, both even. The large case
    // comes last, and floats hold halves exactly at that size, so 1000000.5 is a true tie too.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0},
                          {1.5f, 2}, {2.4f, 2}, {2.6f, 3},   {1000000.5f, 1000000}};
    for (const Case& c : cases) {
        const float before = gm().money;
        gm().AddMoney(c.add);
        EXPECT_EQ(gm().money - before, c.added) << "AddMoney(" << c.add << ")";
    }
}

TEST_F(MoneyTest, MoneyCounterShowsTheAmountActuallyAdded) {
    Launch();
    float announced = 0.0f;
    Subscription token = GameplayManager::OnMoneyChanged.Subscribe([&](float m) { announced = m; });
    gm().AddMoney(2.5f);
    gm().AddMoney(1234567.0f);
    gm().SubtractMoney(12.7f);
    token.Leave();
    // Millions are cut after three digits, not rounded: 1.234567 becomes 1.234. The first counter
    // shows 2, the sum added, and not the 2.5 asked for.
    EXPECT_EQ(CounterTexts(), (std::vector<std::string>{"+$2", "+$1.234m", "-$12.699"}));
    // The text truncates the float nearest 12.7 (12.69999...) at three digits.
    // Spending is not rounded.
    EXPECT_EQ(gm().money, 20.0f + 2.0f + 1234567.0f - 12.7f);
    // The last change was spending, so SubtractMoney raises the event as well, and what it passes
    // is the new balance, not the amount.
    EXPECT_EQ(announced, gm().money);
}

TEST_F(MoneyTest, WithOption4DisabledMoneyChangesRaiseTheEventButShowNoCounter) {
    Launch();
    gm().disableOption4 = true;
    int raised = 0;
    Subscription token = GameplayManager::OnMoneyChanged.Subscribe([&](float) { ++raised; });
    gm().AddMoney(5.0f);
    gm().SubtractMoney(3.0f);
    token.Leave();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(CounterTexts().empty());
}

TEST_F(MoneyTest, OfflineEarningsPayAQuarterOfTheMissedDropletsCappedAtADay) {
    Launch();
    struct Case {
        float spawnRate;
        float income;
        double awaySeconds;
        float earned;
    };
    // Missed droplets are the seconds away, at most 86,400, divided by the spawn rate and floored;
    // the pay is floored again. A full day gives 43,200 x 7 x 0.25 = 75,600.
    const Case cases[] = {
        {2.0f, 7.0f, 36000.0, 31500.0f},      // 10 hours: floor(18,000 x 7 x 0.25)
        {2.0f, 7.0f, 86400.0, 75600.0f},      // exactly a day
        {2.0f, 7.0f, 3 * 86400.0, 75600.0f},  // three days pay as one
        {3.0f, 1.0f, 10.0, 0.0f},             // floor(3 x 1 x 0.25) = 0: nothing to offer
        {2.0f, 7.0f, -3600.0, 0.0f},          // a clock set back
        {2.0f, 7.0f, 0.0, 0.0f},
        {2.5f, 3.0f, 101.0, 30.0f},  // floor(floor(40.4) x 3 x 0.25)
    };
    for (const Case& c : cases) {
        // Cleared for each case because CalculateMissingIncome adds to what is already owed.
        gm().currentMissingMoney = 0.0f;
        gm().currentSpawnRate = c.spawnRate;
        gm().currentIncome = c.income;
        // The clock may move on a little before the method reads it; that only lengthens the
        // absence, and the floor drops the excess.
        gm().CalculateMissingIncome(Timestamp::FromUnixMicros(
            WallClock::Now().unixMicros - static_cast<int64_t>(c.awaySeconds * 1e6)));
        EXPECT_EQ(gm().currentMissingMoney, c.earned) << c.awaySeconds << " s away";
    }
}

TEST_F(MoneyTest, OfflineEarningsAddUpAndTheWelcomeBackPopUpOffersTheTotal) {
    Launch();
    EXPECT_FALSE(ui().isWelcomeBackPopupOpen);
    gm().currentSpawnRate = 2.0f;
    gm().currentIncome = 7.0f;
    // The LL suffixes keep the product, 36,000,000,000, out of 32-bit arithmetic.
    const Timestamp tenHoursAgo =
        Timestamp::FromUnixMicros(WallClock::Now().unixMicros - 36000LL * 1000000LL);
    gm().CalculateMissingIncome(tenHoursAgo);
    gm().CalculateMissingIncome(tenHoursAgo);
    EXPECT_TRUE(ui().isWelcomeBackPopupOpen);
    EXPECT_EQ(ui().welcomeBackAmount, 63000.0f);

    // Passing true pays three times the total, 3 x 63,000 = 189,000, and clears what was owed.
    gm().RewardMissingIncome(true);
    EXPECT_EQ(gm().money, 20.0f + 189000.0f);
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
}

TEST_F(MoneyTest, AGoldenShowerPaysAboutFiveMinutesOfDroplets) {
    Launch();
    gm().currentSpawnRate = 2.0f;
    gm().currentIncome = 7.0f;
    // 300 s at one droplet every 2 s is 150 droplets, worth 1,050 at 7 each, split over 30
    // payments of 35.
    EXPECT_EQ(gm().CalculateGoldenBoyReward(), 35.0f);
    gm().currentSpawnRate = 3.0f;
    gm().currentIncome = 1.0f;
    EXPECT_EQ(gm().CalculateGoldenBoyReward(), 100.0f / 30.0f);
    // AddMoney rounds each payment of 3.33 to 3, so thirty of them come to 90 and not 100.
    for (int i = 0; i < 30; ++i) {
        gm().RewardGoldenBoyMoney();
    }
    EXPECT_EQ(gm().money, 20.0f + 90.0f);
}

TEST_F(MoneyTest, TheTapBoostStaysAtOneSevenFiveAndStacksWithTheAdBonus) {
    Launch();
    KeepPoolFromFilling();
    std::vector<float> announced;
    Subscription token =
        GameplayManager::OnDoubleSpeedChanged.Subscribe([&](float m) { announced.push_back(m); });
    // Four taps and one: further taps prolong the boost but do not multiply it.
    for (int i = 0; i < 4; ++i) {
        Tap();
    }
    EXPECT_EQ(gm().speedMultiplier, 1.75f);
    gm().ActivateSpeedBonus();
    // The two bonuses multiply: 1.75 x 1.75 = 3.0625, which a float holds exactly.
    EXPECT_EQ(gm().speedMultiplier, 3.0625f);
    // The tap boost lapses 1.5 s after the last tap; the ad bonus runs on.
    Seconds(1.6f);
    EXPECT_EQ(gm().speedMultiplier, 1.75f);
    EXPECT_GT(gm().speedBonusTimeRemaining, 70.0f);
    Seconds(74.0f);
    EXPECT_EQ(gm().speedMultiplier, 1.0f);
    EXPECT_EQ(gm().speedBonusTimeRemaining, 0.0f);
    token.Leave();
    // The event is raised when the multiplier changes, so the four taps appear as a single 1.75.
    EXPECT_EQ(announced, (std::vector<float>{1.75f, 3.0625f, 1.75f, 1.0f}));
}

TEST_F(MoneyTest, TheTapBoostLastsOneAndAHalfSecondsAfterTheLastTap) {
    Launch();
    Tap();
    Seconds(1.0f);
    Tap();  // restarts the 1.5 s
    Seconds(1.3f);
    // 2.3 s after the first tap but 1.3 s after the second: still on only because the second tap
    // restarted the time.
    EXPECT_TRUE(gm().isDoubleSpeed);
    Seconds(0.3f);
    EXPECT_FALSE(gm().isDoubleSpeed);
    EXPECT_EQ(gm().speedMultiplier, 1.0f);
}

TEST_F(MoneyTest, ASecondSpeedBonusWhileOneRunsRestartsItWithoutCompounding) {
    Launch();
    KeepPoolFromFilling();
    gm().ActivateSpeedBonus();
    Seconds(30.0f);
    // With 45 s left, the time goes back to 75 rather than up to 120, and the multiplier is not
    // applied twice.
    gm().ActivateSpeedBonus();
    EXPECT_EQ(gm().speedMultiplier, 1.75f);
    EXPECT_EQ(gm().speedBonusTimeRemaining, 75.0f);
    Seconds(75.5f);
    EXPECT_EQ(gm().speedMultiplier, 1.0f);
}

TEST_F(MoneyTest, TwoSquadRewardsOweTwentyChubbyDropletsNotForty) {
    Launch();
    gm().ActiveSquadBonus();
    gm().ActiveSquadBonus();
    // The count is set to 20, not added to, so a second reward before the first is used up gains
    // nothing.
    EXPECT_EQ(gm().squadBonusSpawnsRemaining, 20);
    // The next spawns are chubby droplets.
    Seconds(4.0f);
    EXPECT_LT(gm().squadBonusSpawnsRemaining, 20);
    EXPECT_GE(engine->GetPool().CountSpawned("DropletBoy-Chubby"), 1u);
}

TEST_F(MoneyTest, DoubleMoneyWindowDoublesEachLandingAndCountsDown) {
    Launch();
    KeepPoolFromFilling();
    gm().RewardDoubleMoney();
    EXPECT_EQ(gm().doubleMoneyRemaining, 30.0f);
    const float before = gm().money;
    // Called directly in place of a real landing; at the starting income of 1 it pays 2 inside the
    // window.
    gm().WaterAdded(false);
    EXPECT_EQ(gm().money - before, 2.0f);
    Seconds(30.1f);
    EXPECT_EQ(gm().doubleMoneyRemaining, 0.0f);
    const float after = gm().money;
    gm().WaterAdded(false);
    EXPECT_EQ(gm().money - after, 1.0f);
}

TEST_F(MoneyTest, TheFreeUpgradeOfferOpensEveryFortyFiveSecondsAfterItWasTaken) {
    Launch();
    KeepPoolFromFilling();
    std::vector<bool> events;
    Subscription token = GameplayManager::OnFreeUpgradeAvailable.Subscribe(
        [&](bool open) { events.push_back(open); });
    // 44.9 s and then 0.2 s more lie on either side of the 45 s limit.
    Seconds(44.9f);
    EXPECT_FALSE(gm().freeUpgradeAvailable);
    Seconds(0.2f);
    EXPECT_TRUE(gm().freeUpgradeAvailable);
    Seconds(60.0f);  // stays open until taken
    gm().DisableFreeUpgrade();
    EXPECT_EQ(gm().freeUpgradeTimer, 0.0f);
    Seconds(45.1f);
    token.Leave();
    // The minute the offer stood open raised no further event; the next 45 s count from the moment
    // it was taken.
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
}

}  // namespace
