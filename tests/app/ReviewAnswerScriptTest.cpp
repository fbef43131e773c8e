// The review dialog as a script drives it: `press` reaches its buttons, `dump` reports it, and the
// player's stars outlast a restart of the game.
#include <gtest/gtest.h>

#include "e2e/TestJson.h"

#include <string>
#include <vector>

#include "ScratchDir.h"
#include "app/CommandLine.h"
#include "app/ScriptRun.h"
#include "platform/save/SaveStore.h"

namespace {

using TestJson::Field;
using TestJson::Lines;
using TestJson::RawField;

TEST(ReviewAnswerScriptTest, StarsGivenThroughTheDialogOutlastARestart) {
    const ScratchDir dataDir("plinkwell-review");
    {
        // A player on the second stage, past the tutorial.
        SaveStore store(dataDir.path);
        store.SaveInt("currentStageNum", 1);
        store.SaveBool("hasCompletedTutorial", true);
    }
    CommandLine options;
    options.isHeadless = true;
    options.dataDir = dataDir.path;
    const std::string script =
        "wait 1\ndump\n"
        "wait 94.5\ndump\n"
        "wait 0.5\npress reviewStarButton5\nwait 0.5\ndump\n"
        "restart\nwait 96\ndump\n";
    std::string out;
    std::string err;
    ASSERT_EQ(ScriptRun::Run(options, script, out, err), 0) << err;
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 4u) << out;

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
