// What an installed game relies on, tried on the built program: its version and usage, the man
// page against the flags it takes, the icon it draws, and finding its assets once moved away
// from the build, or saying where it looked when they are missing.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "e2e/GameProcess.h"
#include "e2e/OffscreenGame.h"

namespace {

namespace fs = std::filesystem;

using GameProcess::BinaryPath;

// Reads the file byte for byte. A file that cannot be opened gives an empty string rather than an
// error, so callers have to check for emptiness themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// `dash` is regex source, not plain text: "-" for the usage text, and an escaped backslash plus
// dash for the man page. There `\-\-data\-dir` is captured as `data\-dir`, unescaped and stored as
// `--data-dir`, so sets from both sources compare directly. Repeated mentions collapse in the set.
std::set<std::string> FlagsIn(const std::string& text, const std::string& dash) {
    std::set<std::string> flags;
    const std::regex flag(dash + dash + "([a-z][a-z]*(" + dash + "[a-z]+)*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag);
         it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1].str();
        // The man page writes a dash as "\-".
        name = std::regex_replace(name, std::regex(R"(\\-)"), "-");
        flags.insert("--" + name);
    }
    return flags;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own scratch folder
// and an empty data/ inside it.
class DesktopInstallTest : public ::testing::Test {
protected:
    // Every run truncates the same out.txt and err.txt, so a test must read them before it runs
    // the program again.
    int Run(const std::string& binary, std::vector<std::string> args) {
        return game.RunProgram(binary, std::move(args), {"PLINKWELL_VERBOSE=1"}, dir / "out.txt",
                               dir / "err.txt");
    }
    const OffscreenGame game{"plinkwell-install"};
    // Initialised from `game`, so it must stay declared after it.
    const fs::path dir = game.Path();
};

TEST_F(DesktopInstallTest, VersionAndHelpPrintAndExitWithoutStartingTheGame) {
    // Pointing --data-dir at the scratch folder is what gives the emptiness check at the end its
    // meaning: a save opened by this run would leave files there.
    ASSERT_EQ(Run(BinaryPath(), {"--version", "--data-dir", (dir / "data").string()}), 0);
    EXPECT_EQ(ReadFile(dir / "out.txt"), CommandLine::VersionLine());
    EXPECT_TRUE(std::regex_match(ReadFile(dir / "out.txt"),
                                 std::regex("plinkwell [0-9]+\\.[0-9]+\\.[0-9]+\n")));
    ASSERT_EQ(Run(BinaryPath(), {"--help"}), 0);
    EXPECT_EQ(ReadFile(dir / "out.txt"), CommandLine::Usage());
    EXPECT_TRUE(fs::is_empty(dir / "data")) << "--version opened a save";
}

TEST_F(DesktopInstallTest, TheManPageListsEveryFlagTheGameTakes) {
    // A missing page reads as empty, and without the assertion below the second loop would have
    // nothing to check.
    const std::string page = ReadFile(PLINKWELL_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << PLINKWELL_MAN_PAGE;
    const std::set<std::string> documented = FlagsIn(page, R"(\\-)");
    for (const std::string& flag : FlagsIn(CommandLine::Usage(), "-")) {
        EXPECT_TRUE(documented.count(flag)) << flag << " is missing from the man page";
    }
    for (const std::string& flag : documented) {
        std::string error;
        // A flag that takes a value complains of the missing value, not of an unknown flag.
        CommandLine::Parse({flag}, error);
        EXPECT_EQ(error.find("unknown flag"), std::string::npos)
            << flag << " is in the man page but the game does not take it";
    }
}

TEST_F(DesktopInstallTest, TheIconIsADropletOnATransparentSquareAtEverySize) {
    ASSERT_EQ(Run(BinaryPath(), {"--render-icon", (dir / "icons").string()}), 0)
        << ReadFile(dir / "err.txt");
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const fs::path path = dir / "icons" / ("plinkwell-" + std::to_string(size) + ".png");
        int width = 0, height = 0, channels = 0;
        // The final 4 makes stb_image hand back RGBA whatever the file holds, while `channels`
        // still reports the file's own count. The check on it therefore proves that the PNG itself
        // stores alpha.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr) << path;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(channels, 4);
        auto at = [&](int x, int y) {
            return pixels + (static_cast<std::size_t>(y) * size + x) * 4;
        };
        // The first element spells out std::pair because the type of the list is deduced from it;
        // the bare braces after it cannot supply one.
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(at(x, y)[3], 0) << "corner " << x << "," << y << " is not transparent";
        }
        // The droplet's body, above its face, is opaque and blue.
        const unsigned char* middle = at(size / 2, size * 2 / 5);
        EXPECT_EQ(middle[3], 255);
        EXPECT_GT(middle[2], 200);
        // Rules out white and grey, which would pass the blue threshold alone.
        EXPECT_GT(middle[2], middle[0] + 60);
        int opaque = 0;
        for (int i = 0; i < size * size; ++i) {
            opaque += pixels[i * 4 + 3] == 255 ? 1 : 0;
        }
        // Only alpha 255 counts, so smoothed edge pixels are left out. At size 16 the count must
        // lie strictly between 64 and 192 of 256 pixels, which rejects both a nearly empty picture
        // and a filled square.
        EXPECT_GT(opaque, size * size / 4);
        EXPECT_LT(opaque, size * size * 3 / 4);
        stbi_image_free(pixels);
    }
}

TEST_F(DesktopInstallTest, AMovedProgramFindsItsAssetsBesideItOrSaysWhereItLooked) {
    // An install tree of its own, far from the build and its assets.
    const fs::path tree = dir / "moved";
    fs::create_directories(tree / "bin");
    fs::copy_file(BinaryPath(), tree / "bin/plinkwell");
    const fs::path installed = PLINKWELL_INSTALLED_ASSET_DIR;
    // The installed folder is a fixed path that moving the program does not change, so assets
    // there would make the run expected to fail succeed.
    if (fs::exists(installed / "DejaVuSans.ttf")) {
        GTEST_SKIP() << "the game is installed in " << installed << ", which the program finds";
    }
    // Both runs use the same arguments, so the only difference between them is the fonts copied in
    // between.
    const std::vector<std::string> shot = {"--screenshot", (dir / "shot.png").string(),
                                           "--frames",     "2",
                                           "--data-dir",   (dir / "data").string()};

    // Exactly 1 is the program's own refusal; a copy that could not be executed would give 127,
    // and one killed by a signal -1.
    EXPECT_EQ(Run((tree / "bin/plinkwell").string(), shot), 1);
    const std::string error = ReadFile(dir / "err.txt");
    EXPECT_NE(error.find("cannot find the game's assets"), std::string::npos) << error;
    // The message must hold the path in this plain form; one spelled through `bin/..` would not
    // match.
    EXPECT_NE(error.find((tree / "share/plinkwell").string()), std::string::npos) << error;
    EXPECT_NE(error.find((tree / "bin/assets").string()), std::string::npos) << error;
    EXPECT_NE(error.find(installed.string()), std::string::npos) << error;
    // Also makes the last check meaningful: a picture found there can only come from the second
    // run.
    EXPECT_FALSE(fs::exists(dir / "shot.png"));

    fs::create_directories(tree / "share/plinkwell");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        fs::copy_file(fs::path(PLINKWELL_ASSET_DIR) / name, tree / "share/plinkwell" / name);
    }
    ASSERT_EQ(Run((tree / "bin/plinkwell").string(), shot), 0) << ReadFile(dir / "err.txt");
    // Success alone would not tell which folder was used, so the reported path is checked as well.
    EXPECT_NE(ReadFile(dir / "err.txt").find("assets from " + (tree / "share/plinkwell").string()),
              std::string::npos)
        << ReadFile(dir / "err.txt");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

}  // namespace
