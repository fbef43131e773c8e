#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace {

TEST(ScriptRunnerParseTest, AcceptsEveryCommandWithCommentsAndBlankLines) {
    const std::string script =
        "# a comment\n"
        "\n"
        "wait 1.5\nframes 10\ntap 0.5 0.25   # trailing comment\nkey SPACE\nkey z\n"
        "focus lost\nfocus gained\npause\nresume\nclock +3600\nclock -60.5\n"
        "restart\nrestart 36000\ncollect\nbuy Speed\nbuy income\ndump\nquit\n";
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
    ASSERT_EQ(commands.size(), 18u);
    EXPECT_EQ(commands[0].name, "wait");
    EXPECT_EQ(commands[0].number, 1.5);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[2].number2, 0.25);
    EXPECT_EQ(commands[10].number, -60.5);
    EXPECT_EQ(commands[12].number, 36000.0);
}

TEST(ScriptRunnerParseTest, RejectsABadLineWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"wait\n", "line 1: wait takes"},
        {"wait -1\n", "line 1: wait takes"},
        {"wait 1s\n", "line 1: wait takes"},
        {"wait nan\n", "line 1: wait takes"},
        {"frames 2.5\n", "line 1: frames takes"},
        {"tap 0.5\n", "line 1: tap takes"},
        {"tap 1.5 0.5\n", "line 1: tap takes"},
        {"key Q\n", "line 1: key takes"},
        {"focus away\n", "line 1: focus takes"},
        {"clock 60\n", "line 1: clock takes"},
        {"restart -5\n", "line 1: restart takes"},
        {"buy Luck\n", "line 1: buy takes"},
        {"dump now\n", "line 1: dump takes no argument"},
        {"# ok\n\n  quit extra\n", "line 3: quit takes no argument"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(c.script, commands, error)) << c.script;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    }
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("plinkwell-script-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        options.isHeadless = true;
        options.dataDir = dataDir.string();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    int Run(const std::string& script, std::string& out, std::string& err) {
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
        std::ostringstream outStream;
        std::ostringstream errStream;
        int code = 0;
        {
            ScriptRunner runner(options);
            code = runner.Run(commands, outStream, errStream);
        }
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    std::filesystem::path dataDir;
    CommandLine options;
};

TEST_F(ScriptRunnerTest, DumpPrintsOneJsonLineWithTheGameState) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\ndump\n", out, err), 0) << err;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(out.front(), '{');
    for (const char* key : {"money",
                            "currentStageNum",
                            "currentWaterLevel",
                            "waterLevelGoal",
                            "isLevelComplete",
                            "speedMultiplier",
                            "currentSpawnRate",
                            "currentDropletSize",
                            "currentIncome",
                            "currentSpawnRateLevel",
                            "currentDropletSizeLevel",
                            "currentIncomeLevel",
                            "nextSpawnRateCost",
                            "nextDropletSizeCost",
                            "nextIncomeCost",
                            "doubleMoneyRemaining",
                            "numDoubleMoneyShown",
                            "bonusDropletNum",
                            "hasCompletedTutorial",
                            "currentMissingMoney",
                            "timeScale",
                            "activeDroplets"}) {
        EXPECT_NE(out.find(std::string("\"") + key + "\":"), std::string::npos) << key;
    }
    EXPECT_NE(out.find("\"money\":20,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"activeDroplets\":1"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, CollectWithNothingOnOfferStopsTheRunWithItsLine) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\ncollect\ndump\n", out, err), 1);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << "the run stopped before the dump";
}

TEST_F(ScriptRunnerTest, BuyingWhatCannotBeAffordedBuysNothingAndSaysSo) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 0.1\nbuy Speed\nbuy Speed\ndump\n", out, err), 0);
    EXPECT_NE(out.find("\"currentSpawnRateLevel\":1,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"money\":0,"), std::string::npos) << out;
    EXPECT_NE(err.find("line 3: buy Speed: not enough money"), std::string::npos) << err;
}

TEST_F(ScriptRunnerTest, ARestartKeepsTheSavedStateAndPaysTheTimeAway) {
    std::string out;
    std::string err;
    // Level 0: a droplet every 3 s paying 1; ten hours away pay floor(12,000 x 0.25).
    EXPECT_EQ(Run("wait 20\nkey SPACE\nrestart 36000\nwait 0.1\ndump\n", out, err), 0) << err;
    EXPECT_NE(out.find("\"currentMissingMoney\":3000,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"isWelcomeBackPopupOpen\":true"), std::string::npos) << out;
    const std::size_t money = out.find("\"money\":");
    ASSERT_NE(money, std::string::npos);
    EXPECT_GE(std::stod(out.substr(money + 8)), 1000020.0);
}

}  // namespace
