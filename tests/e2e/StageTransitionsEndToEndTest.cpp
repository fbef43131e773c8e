// The built game, driven by scripts through widgets as a player would: two stage transitions from
// a fresh data directory (one reward tripled through a house ad), the reminders of a departure, an
// hour away paid on return; and the play-testing bot replaying the same game for the same seed.
//
// To keep the runs short the scripts press the debug key Space (one million money) and buy a dozen
// droplet-size levels and a few spawn-rate levels at the start of a stage, so that its pool fills
// within a minute of game time; headless runs step fixed 1/60 s frames as fast as the CPU allows.
#include <gtest/gtest.h>

#include "e2e/HeadlessGame.h"
#include "e2e/TestJson.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestJson::Field;
using TestJson::RawField;

// With position 0, rfind matches only at the start of the line, so a dump is known by its first
// key.
bool IsDump(const std::string& line) {
    return line.rfind("{\"frame\":", 0) == 0;
}

// Keeps the printed order, so the n-th dump command of a script, counted from 0, is element n.
std::vector<std::string> Dumps(const HeadlessRun& run) {
    std::vector<std::string> dumps;
    for (const std::string& line : run.lines) {
        if (IsDump(line)) {
            dumps.push_back(line);
        }
    }
    return dumps;
}

std::vector<std::string> EventNames(const HeadlessRun& run) {
    std::vector<std::string> names;
    for (const std::string& line : run.lines) {
        if (line.find("\"kind\":") != std::string::npos && !IsDump(line)) {
            const std::string name = RawField(line, "name");
            // RawField returns a string value with its quotes; the first and last character are
            // dropped to leave the bare name.
            names.push_back(name.substr(1, name.size() - 2));
        }
    }
    return names;
}

// Whether `wanted` appears in `names` in this order, other events allowed between.
bool HasInOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted,
                std::string& missing) {
    // Each event satisfies at most one wanted entry, so a name wanted twice, such as Start:2, must
    // occur twice. Taking the earliest match is enough, as it leaves the most events for the
    // entries that follow.
    std::size_t next = 0;
    for (const std::string& name : names) {
        if (next < wanted.size() && name == wanted[next]) {
            ++next;
        }
    }
    // Reports only the first entry that was not found. On success `missing` stays as it was, and
    // an empty `wanted` passes.
    if (next < wanted.size()) {
        missing = wanted[next];
        return false;
    }
    return true;
}

// Googletest builds a new fixture object for each test, and with it a new HeadlessGame; a test
// with several runs keeps them apart by data directory name.
class StageTransitionsEndToEndTest : public ::testing::Test {
protected:
    HeadlessRun Run(const std::string& script, const std::string& dataDirName,
                    std::vector<std::string> flags) {
        flags.insert(flags.begin(), {"--data-dir", game / dataDirName});
        return game.Run(script, flags);
    }

    // The debug key's million, then enough droplet size and spawn rate to fill a pool quickly.
    static std::string ShortenStage() {
        // Every command ends with a newline, so the result can be spliced between other commands.
        // The key comes first because its money buys the sixteen upgrades.
        std::string script = "key SPACE\n";
        for (int i = 0; i < 12; ++i) {
            script += "press Size.upgradeButton\n";
        }
        for (int i = 0; i < 4; ++i) {
            script += "press Speed.upgradeButton\n";
        }
        return script;
    }

    HeadlessGame game{"plinkwell-e2e-app"};
};

TEST_F(StageTransitionsEndToEndTest, TwoStagesATripledRewardThroughAHouseAdAndAnHourAway) {
    // The number beside a dump is its index in `dumps` below; the first one, before any purchase,
    // is 0. Adding or removing a dump shifts the later indices and the expected count of nine.
    const std::string script = "frames 1\ndump\n" + ShortenStage() +
                               "wait 60\n"
                               "dump\n"  // 1: stage 0 complete, its reward on offer
                               "press levelCompletePopup.bonusButton\n"
                               "wait 1\n"
                               "dump\n"  // 2: the clip plays, the game is paused
                               "wait 5\n"
                               "press adCloseButton\n"
                               "frames 1\n"  // the ad reports its close on the next frame
                               "dump\n"      // 3: paid three times, the transition under way
                               "wait 3\n"
                               "dump\n"  // 4: stage 1
                               + ShortenStage() +
                               "wait 60\n"
                               "press levelCompletePopup.mainButton\n"
                               "wait 1\n"
                               "press bonusStagePopup.mainButton\n"  // too early: not usable yet
                               "dump\n"                              // 5: the bonus stage offered
                               "wait 2\n"
                               "press bonusStagePopup.mainButton\n"  // declined
                               "wait 3\n"
                               "dump\n"  // 6: stage 2
                               "focus lost\n"
                               "notifications\n"
                               "restart 3600\n"
                               "wait 1\n"
                               "dump\n"  // 7: welcome back
                               "press missingIncomePopup.mainButton\n"
                               "dump\n"  // 8: collected
                               "events\n";
    const HeadlessRun run = Run(script, "data", {"--ads", "always", "--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> dumps = Dumps(run);
    // An ASSERT, since the code below indexes up to dumps[8] and would read past the end of a
    // shorter list.
    ASSERT_EQ(dumps.size(), 9u) << run.err;

    const std::string& fresh = dumps[0];
    // Field gives NaN for a missing key and NaN equals nothing, so these equality checks also fail
    // when a key is gone from the dump.
    EXPECT_EQ(Field(fresh, "money"), 20.0);
    EXPECT_EQ(Field(fresh, "currentStageNum"), 0.0);
    EXPECT_EQ(Field(fresh, "currentMissingMoney"), 0.0);
    EXPECT_EQ(RawField(fresh, "popups"), "[]");

    const std::string& complete = dumps[1];
    EXPECT_EQ(Field(complete, "isLevelComplete"), 1.0) << complete;
    // The stage number advances on completion, while the pop-up is still open and the reward not
    // yet collected.
    EXPECT_EQ(Field(complete, "currentStageNum"), 1.0);
    EXPECT_EQ(RawField(complete, "popups"), "[\"levelCompletePopup\"]");

    const std::string& watching = dumps[2];
    EXPECT_EQ(Field(watching, "timeScale"), 0.0) << "the clip pauses the game";
    EXPECT_EQ(RawField(watching, "adRewardType"), "\"StageComplete\"");
    // Opening the clip pays nothing yet.
    EXPECT_EQ(Field(watching, "money"), Field(complete, "money"));

    const std::string& paid = dumps[3];
    EXPECT_EQ(Field(paid, "timeScale"), 1.0);
    EXPECT_EQ(RawField(paid, "adRewardType"), "\"None\"");
    // With 500 money and a reward of 100 this must be exactly 800, so nothing else may pay between
    // dumps 1 and 3.
    EXPECT_EQ(Field(paid, "money"),
              Field(complete, "money") + 3.0 * Field(complete, "levelReward"));

    const std::string& stage1 = dumps[4];
    EXPECT_EQ(Field(stage1, "currentStageNum"), 1.0);
    EXPECT_EQ(Field(stage1, "isLevelComplete"), 0.0);
    EXPECT_EQ(Field(stage1, "currentWaterLevel"), 0.0);
    EXPECT_EQ(Field(stage1, "money"), Field(paid, "money"));
    EXPECT_EQ(Field(stage1, "currentMissingMoney"), 0.0) << "a reload pays no time away";

    const std::string& offered = dumps[5];
    // The press 1 s after the collecting one left the offer open; the same press 2 s later
    // declines it.
    EXPECT_EQ(RawField(offered, "popups"), "[\"bonusStagePopup\"]")
        << "the early press did nothing";
    EXPECT_EQ(Field(offered, "currentStageNum"), 2.0);

    const std::string& stage2 = dumps[6];
    EXPECT_EQ(Field(stage2, "currentStageNum"), 2.0);
    EXPECT_EQ(Field(stage2, "isBonusStage"), 0.0) << "declined";
    EXPECT_EQ(Field(stage2, "isLevelComplete"), 0.0);
    EXPECT_EQ(Field(stage2, "money"), Field(offered, "money"));

    std::vector<std::string> reminders;
    for (const std::string& line : run.lines) {
        if (line.rfind("{\"id\":", 0) == 0) {
            reminders.push_back(line);
        }
    }
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_NE(reminders[0].find("Water You Up To?"), std::string::npos) << reminders[0];
    EXPECT_NE(reminders[1].find("Dew You Want To Help?"), std::string::npos) << reminders[1];
    EXPECT_NE(reminders[2].find("H20 is water, but what is H204?"), std::string::npos);

    const std::string& back = dumps[7];
    // The expected pay for the 3600 s of the restart: whole droplets in that time, times the
    // income, times a quarter, rounded down. A spawn every 0.7 s with income 1 gives 5142
    // droplets, then 1285.5, so 1285. The check is exact, so the arithmetic stays in float: double
    // could fall on the other side of a whole number.
    const float spawnRate = static_cast<float>(Field(stage2, "currentSpawnRate"));
    const float income = static_cast<float>(Field(stage2, "currentIncome"));
    const float hourPays = std::floor(std::floor(3600.0f / spawnRate) * income * 0.25f);
    // Without this, a pay of 0 on both sides would satisfy the next check.
    EXPECT_GT(hourPays, 0.0f);
    EXPECT_EQ(Field(back, "currentMissingMoney"), hourPays);
    EXPECT_EQ(RawField(back, "popups"), "[\"missingIncomePopup\"]");
    EXPECT_EQ(Field(back, "currentStageNum"), 2.0);
    // The script dumps straight after the press, with no wait, so the money must be there at once.
    EXPECT_EQ(Field(dumps[8], "money"), Field(back, "money") + hourPays);
    EXPECT_EQ(Field(dumps[8], "currentMissingMoney"), 0.0);

    std::string missing;
    // The StageComplete events carry the number already advanced: finishing stage 0 gives
    // Suggested:1. Start:2 is wanted twice, for entering stage 2 and for the relaunch into it.
    EXPECT_TRUE(
        HasInOrder(EventNames(run),
                   {"Start:0", "Complete:0", "LevelDuration0", "Rewarded:StageComplete:Suggested:1",
                    "Rewarded:StageComplete:Triggered:1", "Rewarded:StageComplete:Opened:1",
                    "Rewarded:StageComplete:Taken:1", "Start:1", "Complete:1", "LevelDuration1",
                    "Rewarded:StageComplete:Suggested:2", "Rewarded:BonusStage:Suggested:2",
                    "Start:2", "Start:2", "Rewarded:MissingIncome:Suggested:2"},
                   missing))
        << "missing " << missing;
}

TEST_F(StageTransitionsEndToEndTest, TheBotPlaysSeveralStagesAndReplaysTheSameForTheSameSeed) {
    const std::string script = "bot 240\ndump\nevents\n";
    const HeadlessRun first = Run(script, "first", {"--ads", "always", "--seed", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> dumps = Dumps(first);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string& end = dumps[0];
    EXPECT_GE(Field(end, "currentStageNum"), 2.0) << end;
    // The levels are added up, so any mix of the three upgrades that reaches six will do.
    EXPECT_GE(Field(end, "currentSpawnRateLevel") + Field(end, "currentDropletSizeLevel") +
                  Field(end, "currentIncomeLevel"),
              6.0)
        << "it buys upgrades";
    EXPECT_EQ(Field(end, "hasCompletedTutorial"), 1.0) << "it taps";

    int taken = 0;
    int completed = 0;
    for (const std::string& name : EventNames(first)) {
        taken += name.find(":Taken:") != std::string::npos ? 1 : 0;
        // The text must stand at the start: Rewarded:StageComplete:Taken:1 also contains
        // "Complete:" but is no stage completion.
        completed += name.rfind("Complete:", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(taken, 1) << "it takes some videos to their end";
    EXPECT_GE(completed, 2);

    // A directory of its own keeps this run from continuing the first one's save.
    const HeadlessRun second = Run(script, "second", {"--ads", "always", "--seed", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(Dumps(second).size(), 1u);
    // Compares the whole dump line, so a difference in any field fails, not just in those read
    // above.
    EXPECT_EQ(Dumps(second)[0], end) << "the same seed plays the same game";
}

TEST_F(StageTransitionsEndToEndTest, WithNoVideosTheBotCollectsEveryRewardPlain) {
    const HeadlessRun run =
        Run("bot 200\ndump\nevents\n", "data", {"--ads", "never", "--seed", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_GE(Field(dumps[0], "currentStageNum"), 1.0) << dumps[0];
    EXPECT_EQ(Field(dumps[0], "timeScale"), 1.0);
    // An ad that is watched logs an Opened event, as in the first test; here none may appear,
    // while the stage number above shows that the bot still completed a stage.
    for (const std::string& name : EventNames(run)) {
        EXPECT_EQ(name.find(":Opened:"), std::string::npos) << name;
    }
}

}  // namespace
