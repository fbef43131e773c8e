/*
 * Checks where the game looks for its assets by building small directory trees and searching them.
 * The fixture's FindFrom chains the two steps under test: Candidates turns an override, the
 * program's folder and an installed path into an ordered list, and Find returns the first place
 * that holds the marker file or fills in an error. The last test looks at the candidate list
 * alone, without touching the disk.
 */
#include "platform/assets/AssetLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

class AssetLocatorTest : public ::testing::Test {
protected:
    // Makes a folder count as an asset folder; the file's content is a dummy.
    void PutFont(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / AssetLocator::MarkerFile) << "font";
    }
    // Adds the trailing slash to the program folder and keeps the installed path under root, so a
    // real installation on the machine can't affect the result.
    std::optional<std::string> FindFrom(const fs::path& programDir, const std::string& override,
                                        std::string& error) {
        return AssetLocator::Find(
            AssetLocator::Candidates(override, programDir.string() + "/", "../share/plinkwell",
                                     (root / "usr/share/plinkwell").string()),
            error);
    }
    ScratchDir scratch{"plinkwell-assets"};
    // Initialised from scratch, so it must stay declared after it.
    fs::path root = scratch.path;
};

// Each row names the folders that hold the font and the one that must be chosen. Rows with two
// such folders pin the priority: the moved tree wins over the installed path, and the override
// wins over both.
TEST_F(AssetLocatorTest, EachLayoutFindsItsOwnAssets) {
    struct Case {
        const char* name;
        std::vector<const char*> fontsIn;  // folders under root holding the font
        const char* programDir;
        const char* overrideDir;  // under root, or "" for none
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"installed: bin/ beside share/",
         {"usr/share/plinkwell"},
         "usr/bin",
         "",
         "usr/share/plinkwell"},
        {"a moved install tree looks beside itself, not where it was installed",
         {"opt/game/share/plinkwell", "usr/share/plinkwell"},
         "opt/game/bin",
         "",
         "opt/game/share/plinkwell"},
        {"a build tree reads the copy beside the program",
         {"build/assets"},
         "build",
         "",
         "build/assets"},
        {"the installed folder is the last resort",
         {"usr/share/plinkwell"},
         "elsewhere/bin",
         "",
         "usr/share/plinkwell"},
        {"the override wins", {"mine", "usr/share/plinkwell"}, "usr/bin", "mine", "mine"},
        {"an override without the font falls through",
         {"usr/share/plinkwell"},
         "usr/bin",
         "empty",
         "usr/share/plinkwell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's tree, whose fonts could otherwise be found in its place.
        fs::remove_all(root);
        for (const char* dir : c.fontsIn) {
            PutFont(root / dir);
        }
        fs::create_directories(root / c.programDir);
        // No override has to stay an empty string; joining "" to root would give a non-empty path
        // and count as one.
        const std::string override = *c.overrideDir ? (root / c.overrideDir).string() : "";
        std::string error;
        const std::optional<std::string> found = FindFrom(root / c.programDir, override, error);
        ASSERT_TRUE(found.has_value()) << error;
        // Compares text, so the result must come back without ".." even when it was reached
        // through ../share.
        EXPECT_EQ(*found, (root / c.expected).string());
    }
}

TEST_F(AssetLocatorTest, WithNoAssetsTheErrorNamesEveryPlaceLookedIn) {
    fs::create_directories(root / "usr/bin");
    // A folder named like the font is not the font.
    fs::create_directories(root / "usr/share/plinkwell" / AssetLocator::MarkerFile);
    std::string error;
    // The override folder is never created, yet it must be listed in the error like the others.
    EXPECT_FALSE(FindFrom(root / "usr/bin", (root / "mine").string(), error).has_value());
    for (const char* place : {"mine", "usr/share/plinkwell", "usr/bin/assets"}) {
        EXPECT_NE(error.find((root / place).string()), std::string::npos) << place << ": " << error;
    }
    // Places are shown in resolved form, so usr/bin/../share/plinkwell reads as
    // usr/share/plinkwell.
    EXPECT_EQ(error.find(".."), std::string::npos) << error;
    EXPECT_NE(error.find(AssetLocator::MarkerFile), std::string::npos) << error;
}

TEST(AssetLocatorCandidatesTest, SkipsWhatIsUnknownAndNamesEachPlaceOnce) {
    // With no override and no known program folder, only the installed path is left.
    EXPECT_EQ(AssetLocator::Candidates("", "", "../share/plinkwell", "/usr/share/plinkwell"),
              std::vector<std::string>{"/usr/share/plinkwell"});
    // The override with its trailing slash, the path through ../share and the installed path all
    // resolve to /usr/share/plinkwell. It is listed once, at its earliest position, ahead of the
    // assets folder beside the program.
    EXPECT_EQ(AssetLocator::Candidates("/usr/share/plinkwell/", "/usr/bin/", "../share/plinkwell",
                                       "/usr/share/plinkwell"),
              (std::vector<std::string>{"/usr/share/plinkwell", "/usr/bin/assets"}));
}

}  // namespace
