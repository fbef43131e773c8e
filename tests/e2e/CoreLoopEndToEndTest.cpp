// The built game, driven by scripts as a player would drive it: the first stage from a fresh data
// directory to its reward, the next stage, restarts and a killed process.
#include <gtest/gtest.h>

#include "e2e/HeadlessGame.h"
#include "e2e/TestJson.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestJson::Field;

namespace fs = std::filesystem;

// Each `Run` starts the built program on the same data directory, so a second `Run` in a test
// continues from what the first one saved.
class CoreLoopEndToEndTest : public ::testing::Test {
protected:
    HeadlessRun Run(const std::string& script) {
        // No videos: a tap that lands on a special droplet would start one, and a script cannot
        // tell when to close its end card.
        return game.Run(script, {"--seed", "3", "--ads", "never", "--data-dir", dataDir.string()});
    }

    // A player who taps every few seconds and buys whatever the money covers, for `seconds`.
    static std::string Play(int seconds) {
        // Rounds take 4 s each and a started one is played in full: `Play(240)` gives 60 taps,
        // while `Play(5)` would give two rounds and last 8 s.
        std::string script;
        for (int t = 0; t < seconds; t += 4) {
            script += "tap 0.5 0.75\nwait 4\nbuy Speed\nbuy Income\nbuy Size\n";
        }
        return script;
    }

    // Must stay declared before `dataDir`, whose initial value is built from it; members are
    // initialised in the order of declaration.
    HeadlessGame game{"plinkwell-e2e"};
    const fs::path dataDir = game / "data";
};

TEST_F(CoreLoopEndToEndTest, AFreshGamePlaysTheFirstStageToItsRewardAndKeepsItAcrossRestarts) {
    const HeadlessRun run =
        Run("dump\nframes 1\ndump\n" + Play(240) +
            "dump\n"             // the stage is complete by now
            "wait 2\ncollect\n"  // the pop-up opens 1.5 s after the pool is full
            "wait 2\ndump\n"     // the transition has loaded the next stage
            "restart\nframes 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u) << run.err;
    const std::string& start = run.lines[1];
    EXPECT_EQ(Field(start, "money"), 20.0);
    EXPECT_EQ(Field(start, "currentStageNum"), 0.0);
    EXPECT_EQ(Field(start, "currentWaterLevel"), 0.0);
    EXPECT_GT(Field(start, "waterLevelGoal"), 0.0);
    EXPECT_EQ(Field(start, "currentMissingMoney"), 0.0)
        << "a first launch pays no offline earnings";

    const std::string& complete = run.lines[2];
    EXPECT_EQ(Field(complete, "isLevelComplete"), 1.0) << complete;
    // On completion the stage number has already moved on, while the water level and goal still
    // belong to the finished stage. That is why the next dump can show the same number with a
    // higher goal.
    EXPECT_EQ(Field(complete, "currentStageNum"), 1.0);
    EXPECT_EQ(Field(complete, "currentWaterLevel"), Field(complete, "waterLevelGoal"));
    EXPECT_EQ(Field(complete, "activeDroplets"), 0.0);
    EXPECT_EQ(Field(complete, "hasCompletedTutorial"), 1.0) << "more than seven taps";
    EXPECT_GE(Field(complete, "currentSpawnRateLevel") + Field(complete, "currentIncomeLevel") +
                  Field(complete, "currentDropletSizeLevel"),
              3.0);

    const std::string& next = run.lines[3];
    EXPECT_EQ(Field(next, "currentStageNum"), 1.0);
    EXPECT_EQ(Field(next, "isLevelComplete"), 0.0);
    EXPECT_EQ(Field(next, "currentWaterLevel"), 0.0);
    EXPECT_GT(Field(next, "waterLevelGoal"), Field(complete, "waterLevelGoal"));
    // Collecting pays the reward exactly once, and no other income may slip in during the
    // transition.
    EXPECT_EQ(Field(next, "money"), Field(complete, "money") + Field(complete, "levelReward"));

    const std::string& restarted = run.lines[4];
    for (const char* key :
         {"money", "currentStageNum", "currentSpawnRateLevel", "currentDropletSizeLevel",
          "currentIncomeLevel", "hasCompletedTutorial", "bonusDropletNum"}) {
        EXPECT_EQ(Field(restarted, key), Field(next, key)) << key;
    }
}

TEST_F(CoreLoopEndToEndTest, TenHoursAwayPayAQuarterOfTheMissedDroplets) {
    const HeadlessRun run =
        Run("wait 1\nbuy Income\ndump\nrestart 36000\nframes 1\ndump\nrestart 259200\nframes "
            "1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    const std::string& before = run.lines[0];
    // The spawn rate here is the number of seconds between droplets. At 2 s and an income of 1.5,
    // ten hours miss 18,000 droplets worth 27,000, of which a quarter, 6750, is paid. The casts to
    // float make the sums round like float arithmetic, since the results are compared exactly.
    const float spawnRate = static_cast<float>(Field(before, "currentSpawnRate"));
    const float income = static_cast<float>(Field(before, "currentIncome"));
    const float tenHours = std::floor(std::floor(36000.0f / spawnRate) * income * 0.25f);
    const float oneDay = std::floor(std::floor(86400.0f / spawnRate) * income * 0.25f);
    EXPECT_EQ(Field(run.lines[1], "currentMissingMoney"), tenHours);
    EXPECT_EQ(Field(run.lines[1], "isWelcomeBackPopupOpen"), 1.0);
    EXPECT_EQ(Field(run.lines[2], "currentMissingMoney"), oneDay) << "three days pay as one";
}

TEST_F(CoreLoopEndToEndTest, AKilledProcessKeepsWhatWasSavedWhenItLeft) {
    const fs::path scriptPath = game / "long.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the child reads it. The long wait at its end keeps the game alive until it is killed.
    std::ofstream(scriptPath) << Play(40) << "focus lost\ndump\nwait 100000\n";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The strings must live until `execl`, which gets pointers into them. If it fails, `_exit`
        // ends the child at once, so the forked copy of the test program does not run on.
        const std::string dir = dataDir.string();
        const std::string script = scriptPath.string();
        ::execl(PLINKWELL_BINARY, PLINKWELL_BINARY, "--headless", "--data-dir", dir.c_str(),
                "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end, so a child that dies without printing gives end of
    // file here and not an endless wait. The stream takes over the descriptor, and `fclose` closes
    // it.
    FILE* out = ::fdopen(pipeFds[0], "r");
    char buffer[8192];
    const bool hasLine = std::fgets(buffer, sizeof buffer, out) != nullptr;
    ::kill(child, SIGKILL);
    // Waiting for the child ensures it is gone before the next run opens the same data directory.
    // The assertion on `hasLine` comes after this clean-up, so a failure leaves no process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::fclose(out);
    ASSERT_TRUE(hasLine);
    const std::string left = buffer;
    EXPECT_TRUE(WIFSIGNALED(status));

    const HeadlessRun run = Run("frames 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    for (const char* key : {"money", "currentStageNum", "currentWaterLevel",
                            "currentSpawnRateLevel", "currentDropletSizeLevel",
                            "currentIncomeLevel", "numDoubleMoneyShown", "bonusDropletNum"}) {
        EXPECT_EQ(Field(run.lines[0], key), Field(left, key)) << key;
    }
    // Without some water saved, the comparison above could pass on a game that had simply started
    // afresh.
    EXPECT_GT(Field(left, "currentWaterLevel"), 0.0);
}

TEST_F(CoreLoopEndToEndTest, ABadScriptLineStopsBeforeAnythingRuns) {
    // The bad line is the third, after a `dump` that would print. No output at all shows that the
    // whole script is checked before its first command runs.
    const HeadlessRun run = Run("dump\nwait 1\nwait soon\ndump\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dataDir / "save.db")) << "nothing was started";
}

}  // namespace
