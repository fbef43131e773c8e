/*
 * Drives the headless game with text scripts and judges it by what a run prints and returns. The
 * parser tests need no game; the fixture's tests send a script through ScriptRun::Run, which
 * parses it, plays it on the test's own data directory and hands back the JSON lines and the
 * complaints. State crosses a `restart` through that directory, within a single script. A finished
 * run returns 0, a `collect` with nothing on offer 1, and a `press` on an absent widget or an
 * unusable script file 2. The last test checks the launch flags instead.
 */
#include <gtest/gtest.h>

#include "e2e/TestJson.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptRun.h"
#include "app/ScriptRunner.h"

namespace {

using TestJson::Field;
using TestJson::Lines;
using TestJson::RawField;

// Comments and blank lines yield no command but still count as lines, so the 23 commands are
// numbered by their place in the text.
TEST(ScriptRunnerParseTest, AcceptsEveryCommandWithCommentsAndBlankLines) {
    const std::string script =
        "# a comment\n"
        "\n"
        "wait 1.5\nframes 10\ntap 0.5 0.25   # trailing comment\nkey SPACE\nkey z\n"
        "focus lost\nfocus gained\npause\nresume\nclock +3600\nclock -60.5\n"
        "restart\nrestart 36000\ncollect\nbuy Speed\nbuy income\ndump\n"
        "press levelCompletePopup.mainButton\nwidgets\nevents\nnotifications\nbot 12.5\nquit\n";
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
    ASSERT_EQ(commands.size(), 23u);
    EXPECT_EQ(commands[0].name, "wait");
    EXPECT_EQ(commands[0].number, 1.5);
    EXPECT_EQ(commands[0].line, 3);
    // The second coordinate of `tap`, read correctly although a comment follows on the same line.
    EXPECT_EQ(commands[2].number2, 0.25);
    EXPECT_EQ(commands[10].number, -60.5);
    EXPECT_EQ(commands[12].number, 36000.0);
    EXPECT_EQ(commands[17].args.at(0), "levelCompletePopup.mainButton");
    EXPECT_EQ(commands[21].number, 12.5);
}

// Each message must begin with the line of the offending command, so a script's author can find
// it.
TEST(ScriptRunnerParseTest, RejectsABadLineWithItsNumber) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    // A number must fill its whole argument ("1s" fails) and be finite ("nan" fails). Ranges count
    // too: `tap` refuses 1.5, `bot` refuses 1e99, and `clock` needs an explicit sign, so a plain
    // 60 is refused.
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
        {"press\n", "line 1: press takes one widget name"},
        {"wait 1\npress a b\n", "line 2: press takes one widget name"},
        {"widgets all\n", "line 1: widgets takes no argument"},
        {"events 3\n", "line 1: events takes no argument"},
        {"notifications x\n", "line 1: notifications takes no argument"},
        {"bot\n", "line 1: bot takes"},
        {"bot -3\n", "line 1: bot takes"},
        {"bot forever\n", "line 1: bot takes"},
        {"bot 1e99\n", "line 1: bot takes"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(c.script, commands, error)) << c.script;
        // rfind with position 0 anchors the match at the start; the rest of the message is free to
        // change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    }
}

// googletest builds a new fixture for each test, so every test starts from its own data directory
// and no progress leaks from one to the next.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.isHeadless = true;
        options.dataDir = dataDir.path;
    }

    // Both strings are replaced by the run's output, after the runner has been destroyed.
    int Run(const std::string& script, std::string& out, std::string& err) {
        return ScriptRun::Run(options, script, out, err);
    }

    const ScratchDir dataDir{"plinkwell-script"};
    CommandLine options;
};

TEST_F(ScriptRunnerTest, DumpPrintsOneJsonLineWithTheGameState) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\ndump\n", out, err), 0) << err;
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(out.front(), '{');
    // Only the presence of the keys is checked here. The closing quote and colon in the search
    // keep "currentSpawnRate" from being satisfied by "currentSpawnRateLevel".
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
    // The comma ends the number, so 200 or 20.5 would not pass as the starting 20.
    EXPECT_NE(out.find("\"money\":20,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"activeDroplets\":1"), std::string::npos) << out;
}

// An impossible `collect` ends the run with exit 1, so the `dump` after it prints nothing.
TEST_F(ScriptRunnerTest, CollectWithNothingOnOfferStopsTheRunWithItsLine) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\ncollect\ndump\n", out, err), 1);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << "the run stopped before the dump";
}

// Unlike an impossible `collect`, a purchase that cannot be paid for only complains: the run goes
// on to the second dump and still returns 0.
TEST_F(ScriptRunnerTest, BuyingWhatCannotBeAffordedBuysNothingAndSaysSo) {
    std::string out;
    std::string err;
    // The first level costs at most the 20 a new game starts with, the second more than is left.
    EXPECT_EQ(Run("wait 0.1\ndump\nbuy Speed\nbuy Speed\ndump\n", out, err), 0);
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 2u);
    // The price is read from the first dump, so the test holds for other prices as long as the
    // starting money pays for one level and not for two.
    const double price = Field(dumps[0], "nextSpawnRateCost");
    EXPECT_EQ(Field(dumps[1], "currentSpawnRateLevel"), 1.0) << out;
    EXPECT_EQ(Field(dumps[1], "money"), 20.0 - price) << out;
    EXPECT_NE(err.find("line 4: buy Speed: not enough money"), std::string::npos) << err;
}

TEST_F(ScriptRunnerTest, ARestartKeepsTheSavedStateAndPaysTheTimeAway) {
    std::string out;
    std::string err;
    // Level 0: a droplet every 3 s paying 1; ten hours away pay floor(12,000 x 0.25).
    EXPECT_EQ(Run("wait 20\nkey SPACE\nrestart 36000\nwait 0.1\ndump\n", out, err), 0) << err;
    // 36000 s away at one droplet per 3 s makes 12,000 droplets, and a quarter of that is 3000.
    EXPECT_NE(out.find("\"currentMissingMoney\":3000,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"isWelcomeBackPopupOpen\":true"), std::string::npos) << out;
    const std::size_t money = out.find("\"money\":");
    ASSERT_NE(money, std::string::npos);
    // Skips the 8 characters of the key with its quotes and colon; stod stops at the comma. The
    // bound is the starting 20 plus the 1,000,000 that SPACE brings, and it is a minimum because
    // droplets may have paid during the 20 s wait. A save lost in the restart would fall far below
    // it.
    EXPECT_GE(std::stod(out.substr(money + 8)), 1000020.0);
}

// The quiet state is spelled out: no pending reward is the string "None" and empty lists are "[]",
// so a reader of the dump need not treat missing keys as empty. RawField keeps the quotes of a
// string, hence the escaped ones here.
TEST_F(ScriptRunnerTest, DumpNamesThePendingRewardTheShownPopupsAndTheSpecialDroplets) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\ndump\n", out, err), 0) << err;
    EXPECT_EQ(RawField(out, "adRewardType"), "\"None\"");
    EXPECT_EQ(RawField(out, "popups"), "[]");
    EXPECT_EQ(RawField(out, "freeUpgradeAvailable"), "false");
    EXPECT_EQ(RawField(out, "specialDroplets"), "[]");
}

// Ten hours away bring up the popup, and the short wait lets the new launch run before the dump is
// taken.
TEST_F(ScriptRunnerTest, AWelcomeBackPopupIsNamedInTheDump) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\nrestart 36000\nwait 0.1\ndump\n", out, err), 0) << err;
    EXPECT_EQ(RawField(out, "popups"), "[\"missingIncomePopup\"]") << out;
}

TEST_F(ScriptRunnerTest, TheOptionsPanelIsPressedByNameAndItsSettingsComeBackAfterARestart) {
    std::string out;
    std::string err;
    // The first dump is taken with the panel still open and the second one frame into the next
    // launch, so the pair compares the settings before and after saving. The dropdown is pressed
    // before its option because `press` stops the run on a widget that is not on screen.
    EXPECT_EQ(Run("wait 1\npress optionsButton\nframes 12\npress Options.music\n"
                  "press Options.sound\npress Options.vibrations\npress MusicDropdown\n"
                  "press MusicDropdown.option3\npress Options.loop\ndump\npress Options.close\n"
                  "restart\nframes 1\ndump\n",
                  out, err),
              0)
        << err;
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(RawField(dumps[0], "isOptionsOpen"), "true");
    // One press has switched vibrations on. The restart must turn them off again, so this is the
    // one setting left out of the loop over both dumps.
    EXPECT_EQ(RawField(dumps[0], "isVibrationsDisabled"), "false");
    // These values must be the same in both dumps: the first shows that the presses worked, the
    // second that the settings were saved and loaded.
    for (const std::string& dump : dumps) {
        EXPECT_EQ(RawField(dump, "isMusicMuted"), "true") << dump;
        EXPECT_EQ(RawField(dump, "isSoundMuted"), "true") << dump;
        EXPECT_EQ(RawField(dump, "isOption3Disabled"), "false") << dump;
        EXPECT_EQ(RawField(dump, "isOption4Disabled"), "false") << dump;
        EXPECT_EQ(RawField(dump, "isLoopingDisabled"), "false") << dump;
        EXPECT_EQ(RawField(dump, "playingTrack"), "\"Quiet Piano\"") << dump;
        EXPECT_EQ(RawField(dump, "isTrackLooping"), "true") << dump;
    }
    EXPECT_EQ(RawField(dumps[1], "isOptionsOpen"), "false");
    EXPECT_EQ(RawField(dumps[1], "isVibrationsDisabled"), "true") << "off at every launch";
}

// An absent widget gives exit 2, apart from the 1 of a failed `collect`, and the message names
// both the line and the widget.
TEST_F(ScriptRunnerTest, PressingAWidgetThatIsNotOnScreenStopsTheRunWithExitTwoAndItsLine) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\npress levelCompletePopup.mainButton\ndump\n", out, err), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find("levelCompletePopup.mainButton"), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << "the run stopped before the dump";
}

TEST_F(ScriptRunnerTest, WidgetsListsEveryShownWidgetAsAJsonLine) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\nwidgets\n", out, err), 0) << err;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // Pins "name" as the first field of the line.
        EXPECT_EQ(line.rfind("{\"name\":\"", 0), 0u) << line;
        // The text may be empty, but the key has to be there.
        EXPECT_NE(RawField(line, "text"), "<missing>") << line;
        const std::string interactable = RawField(line, "interactable");
        EXPECT_TRUE(interactable == "true" || interactable == "false") << line;
    }
}

// `notifications` is called before leaving, while away and after returning. Only the middle call
// may print, so the whole output is three lines.
TEST_F(ScriptRunnerTest, NotificationsListTheThreeRemindersWhileAwayAndNoneOnReturn) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\nnotifications\nfocus lost\nnotifications\nfocus gained\nnotifications\n",
                  out, err),
              0)
        << err;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 3u) << "none before leaving, three while away, none after" << out;
    // Listed in the order in which the reminders fire, which is also the order of the printed
    // lines.
    const char* const subtitles[] = {"Water You Up To?", "Dew You Want To Help?",
                                     "H20 is water, but what is H204?"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(RawField(lines[i], "title"), "\"Plinkwell\"") << lines[i];
        // RawField returns undecoded JSON, so the line break after the subtitle is still a
        // backslash followed by an n.
        EXPECT_EQ(RawField(lines[i], "body").rfind(std::string("\"") + subtitles[i] + "\\n", 0), 0u)
            << lines[i];
        EXPECT_NE(RawField(lines[i], "id"), "<missing>");
        EXPECT_EQ(RawField(lines[i], "fireTime").back(), '"');
    }
    // The times are compared as text, which works only while their format sorts in time order,
    // with the larger units first and fixed widths.
    EXPECT_LT(RawField(lines[0], "fireTime"), RawField(lines[1], "fireTime"));
    EXPECT_LT(RawField(lines[1], "fireTime"), RawField(lines[2], "fireTime"));
}

// The second `events` follows the first directly and must not repeat the launch event, while the
// third must bring the one of the new launch. A repeat would give more than two starts, and a
// launch that went unrecorded fewer.
TEST_F(ScriptRunnerTest, EventsPrintsWhatWasRecordedSinceTheLastCallAcrossARestart) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\nevents\nevents\nrestart\nwait 1\nevents\n", out, err), 0) << err;
    const std::vector<std::string> lines = Lines(out);
    std::vector<std::string> starts;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.front(), '{') << line;
        EXPECT_NE(RawField(line, "kind"), "<missing>") << line;
        if (line.find("\"name\":\"Start:0\"") != std::string::npos) {
            starts.push_back(line);
        }
    }
    EXPECT_EQ(starts.size(), 2u) << "one per launch, none printed twice:\n" << out;
}

TEST_F(ScriptRunnerTest, TheMapButtonsOpenAndCloseTheMapWithItsSlotsInTheDumpAndOneEvent) {
    std::string out;
    std::string err;
    // The first `events` prints what the launch recorded. The two later calls cover opening and
    // closing the map, and only the opening may add a "WorldMapOpened".
    EXPECT_EQ(Run("wait 1\nevents\npress worldMapButton\nwait 0.5\ndump\nevents\n"
                  "press worldMapCloseButton\ndump\nevents\n",
                  out, err),
              0)
        << err;
    const std::vector<std::string> lines = Lines(out);
    std::vector<std::string> dumps;
    int opened = 0;
    for (const std::string& line : lines) {
        // Dumps and events share one output, so a dump is told apart by a key that only it
        // carries.
        if (line.find("\"worldMapSlots\"") != std::string::npos) {
            dumps.push_back(line);
        }
        opened += line.find("\"name\":\"WorldMapOpened\"") != std::string::npos ? 1 : 0;
    }
    ASSERT_EQ(dumps.size(), 2u) << out;
    EXPECT_EQ(RawField(dumps[0], "isWorldMapOpen"), "true");
    // Taken with no wait after the press, so closing has to show in the state at once.
    EXPECT_EQ(RawField(dumps[1], "isWorldMapOpen"), "false");
    EXPECT_EQ(opened, 1) << out;
    // A fresh game: the first slot is the current stage, the second locked, the third black.
    EXPECT_NE(dumps[0].find("{\"stage\":0,\"isShown\":true,\"isPictureShown\":true,"
                            "\"isCurrent\":true,\"isLocked\":false,\"isHidden\":false}"),
              std::string::npos)
        << dumps[0];
    EXPECT_NE(dumps[0].find("{\"stage\":1,\"isShown\":true,\"isPictureShown\":true,"
                            "\"isCurrent\":false,\"isLocked\":true,\"isHidden\":false}"),
              std::string::npos);
    EXPECT_NE(dumps[0].find("{\"stage\":2,\"isShown\":true,\"isPictureShown\":false,"
                            "\"isCurrent\":false,\"isLocked\":false,\"isHidden\":true}"),
              std::string::npos);
}

}  // namespace

TEST_F(ScriptRunnerTest, AShopItemBoughtThroughTheHouseAdShowsInTheDump) {
    std::string out;
    std::string err;
    // Pressing the item starts an ad, and the reward is seen only after the ad has been closed.
    // The wait of 7 s comes first because `press adCloseButton` would end the run with exit 2 if
    // the button were not on screen.
    EXPECT_EQ(Run("wait 3\npress shopButton\nwait 0.5\ndump\npress Sunglasses.shopButton\nwait 7\n"
                  "press adCloseButton\nwait 1\ndump\n",
                  out, err),
              0)
        << err;
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 2u);
    // The whole object is matched as text, so the order of its fields is part of what is tested. A
    // bought item swaps its ad marker for the unlocked one and can no longer be pressed.
    const std::string locked =
        "{\"name\":\"Sunglasses\",\"isInEffect\":false,\"isAdMarkerShown\":"
        "true,\"isUnlockedMarkerShown\":false,\"isInteractable\":true}";
    const std::string bought =
        "{\"name\":\"Sunglasses\",\"isInEffect\":true,\"isAdMarkerShown\":"
        "false,\"isUnlockedMarkerShown\":true,\"isInteractable\":false}";
    EXPECT_NE(dumps[0].find("\"isShopOpen\":true"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("\"shopItems\":[{\"name\":\"Backflip\""), std::string::npos)
        << "animations first";
    EXPECT_NE(dumps[0].find(locked), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[1].find(bought), std::string::npos) << dumps[1];
    // Buying one item must leave the others alone.
    EXPECT_NE(dumps[1].find("{\"name\":\"Backpack\",\"isInEffect\":false"), std::string::npos);
}

namespace {

// A locale whose decimal separator is a comma, as a German desktop has; empty when none is
// installed.
class CommaLocale {
public:
    // A null locale only asks for the current name. It is copied into a string because later
    // setlocale calls may overwrite the returned buffer.
    CommaLocale() : previous(std::setlocale(LC_ALL, nullptr)) {
        // Systems spell the name of the same locale differently, so the first one that can be set
        // is taken.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                isSet = true;
                break;
            }
        }
    }
    // The locale belongs to the whole process, so it is put back even when the test skips or
    // fails; otherwise later tests would run with the comma.
    ~CommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    // Stays false when no name could be set, and the test then skips, since it would prove nothing
    // under a locale that uses the point.
    bool isSet = false;

private:
    std::string previous;
};

}  // namespace

TEST_F(ScriptRunnerTest, ScriptsAndDumpsUseThePointWhateverTheLocale) {
    // Has to exist before the run, so that both the parsing of "0.5" and the printing of the dump
    // happen under the comma locale.
    CommaLocale german;
    if (!german.isSet) {
        GTEST_SKIP() << "no comma locale installed";
    }
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 0.5\ntap 0.5 0.25\nwait 1.25\ndump\n", out, err), 0) << err;
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 1u) << out;
    const std::string time = RawField(dumps[0], "time");
    EXPECT_EQ(time.find(','), std::string::npos) << time;
    EXPECT_NE(time.find('.'), std::string::npos) << time;
    // The time reads back exactly: 1.75 s plus two frames, in 1/60 s steps.
    std::istringstream back(time);
    // Pins the point for reading back, whatever the global C++ locale is.
    back.imbue(std::locale::classic());
    double seconds = 0.0;
    back >> seconds;
    // The waits are 30 and 75 frames, the two extra frames make 107, and 107 / 60 is about 1.7833
    // s. The tolerance allows for the rounding of the printed digits.
    EXPECT_NEAR(seconds, 107.0 / 60.0, 1e-6);
}

// There is no wait after the restart, so the save must be loaded before the first frame. SPACE
// lifts the money far above the starting 20, so a dump of an unloaded game could not match.
TEST_F(ScriptRunnerTest, ADumpRightAfterARestartShowsTheLoadedGame) {
    std::string out;
    std::string err;
    EXPECT_EQ(Run("wait 1\nkey SPACE\ndump\nrestart\ndump\n", out, err), 0) << err;
    const std::vector<std::string> dumps = Lines(out);
    ASSERT_EQ(dumps.size(), 2u) << out;
    EXPECT_GE(Field(dumps[0], "money"), 1000000.0);
    EXPECT_EQ(Field(dumps[1], "money"), Field(dumps[0], "money")) << dumps[1];
}

TEST_F(ScriptRunnerTest, AClockMovedFarPastItsRangeStopsAtItsEnd) {
    std::string script = "frames 1\n";
    // Adds up to 1.2e13 s, some 380,000 years, in steps that the parser accepts one by one. Each
    // step has to stop at the end of the range and not wrap round.
    for (int i = 0; i < 1200; ++i) {
        script += "clock +1e10\n";
    }
    std::string out;
    std::string err;
    EXPECT_EQ(Run(script + "notifications\nclock -1e10\nfocus lost\nnotifications\n", out, err), 0)
        << err;
    // The reminders of the last leave, 18 hours to 7 days before the end of time.
    const std::vector<std::string> lines = Lines(out);
    // The `notifications` before the focus is lost must print nothing, so all three lines come
    // from the leave. They show that reminders can still be scheduled after the clock was pushed
    // to its limit and moved back.
    ASSERT_EQ(lines.size(), 3u) << out;
    EXPECT_NE(lines[0].find("\"fireTime\":\""), std::string::npos) << lines[0];
}

TEST(ScriptLaunchTest, FlagsThatWouldSilentlyDoTheWrongThingAreRefused) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    struct Case {
        std::vector<std::string> args;
        const char* error;  // empty when the flags are accepted
    };
    // The window size needs exactly two numbers: a missing height and a third part are both
    // refused, and so is a width as small as 100.
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a directory name"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--help"}, ""},
        {{"--headless", "--data-dir", "/tmp/x"}, ""},
        {{"--anti-aliasing", "smooth"}, ""},
        {{"--anti-aliasing", "msaa"}, "--anti-aliasing takes auto, off, smooth or multisample"},
        {{"--anti-aliasing"}, "--anti-aliasing needs a value"},
        {{"--window-size", "2340x1080"}, ""},
        {{"--window-size", "1080"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--window-size", "1080x"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--window-size", "100x2340"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--window-size", "1080x2340x3"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--window-size"}, "--window-size needs a value"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = CommandLine::Parse(c.args, error);
        // Flags are accepted exactly when the case names no error.
        EXPECT_EQ(parsed.has_value(), std::string(c.error).empty()) << error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    // Read without a check because the table has just run the same flags as accepted cases.
    EXPECT_TRUE(CommandLine::Parse({"--help"}, error)->isHelp);
    EXPECT_EQ(CommandLine::Parse({"--window-size", "2340x1080"}, error)->windowSize,
              std::make_pair(2340, 1080));

    // A directory given as the script runs nothing and says so.
    CommandLine options;
    options.isHeadless = true;
    // An existing directory, so the path is found but cannot be read as a script.
    options.scriptPath = testing::TempDir();
    // Capturing must start before the run, since the complaint goes straight to stderr and not to
    // a stream handed in.
    testing::internal::CaptureStderr();
    EXPECT_EQ(HeadlessRunner::Run(options), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
}
