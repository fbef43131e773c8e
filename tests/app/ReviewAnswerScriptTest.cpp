// The review dialog as a script drives it: `press` reaches its buttons, `dump` reports it, and the
// player's stars outlast a restart of the game.
#include <gtest/gtest.h>

#include "e2e/TestJson.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "platform/save/SaveStore.h"

namespace {

using TestJson::Field;
using TestJson::Lines;
using TestJson::RawField;

TEST(ReviewAnswerScriptTest, StarsGivenThroughTheDialogOutlastARestart) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("plinkwell-review-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dataDir);
    {
        // A player on the second stage, past the tutorial.
        SaveStore store(dataDir.string());
        store.SaveInt("currentStageNum", 1);
        store.SaveBool("hasCompletedTutorial", true);
    }
    CommandLine options;
    options.isHeadless = true;
    options.dataDir = dataDir.string();
    const std::string script =
        "wait 1\ndump\n"
        "wait 94.5\ndump\n"
        "wait 0.5\npress reviewStarButton5\nwait 0.5\ndump\n"
        "restart\nwait 96\ndump\n";
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
    std::ostringstream out;
    std::ostringstream err;
    int code = 0;
    {
        ScriptRunner runner(options);
        code = runner.Run(commands, out, err);
    }
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(code, 0) << err.str();
    const std::vector<std::string> dumps = Lines(out.str());
    ASSERT_EQ(dumps.size(), 4u) << out.str();

    EXPECT_EQ(RawField(dumps[0], "isReviewDialogShown"), "false");
    EXPECT_EQ(RawField(dumps[0], "reviewAnswer"), "null");
    EXPECT_EQ(RawField(dumps[1], "isReviewDialogShown"), "true");
    EXPECT_EQ(Field(dumps[1], "timeScale"), 0.0);
    EXPECT_EQ(RawField(dumps[2], "isReviewDialogShown"), "false");
    EXPECT_EQ(RawField(dumps[2], "reviewAnswer"), "5");
    EXPECT_EQ(Field(dumps[2], "timeScale"), 1.0);
    // The next run on the same stage does not ask a player who has rated.
    EXPECT_EQ(RawField(dumps[3], "isReviewDialogShown"), "false");
    EXPECT_EQ(RawField(dumps[3], "reviewAnswer"), "5");
    EXPECT_EQ(Field(dumps[3], "currentStageNum"), 1.0);
}

}  // namespace
