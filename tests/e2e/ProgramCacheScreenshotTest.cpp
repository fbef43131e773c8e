// The built game offscreen with the shader programs it kept from its first launch, and with those
// files damaged: a binary the driver refuses and a file cut short are both compiled again from
// source without a word to the player, the picture is the same to the byte, and the files are
// written anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/OffscreenGame.h"
#include "platform/render/ProgramCache.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ProgramCacheScreenshotTest : public ::testing::Test {
protected:
    // A first launch on a fresh save, with the cache folder given: the picture's bytes. The runs'
    // wall clock is pinned: the clocks on the stage would otherwise tell one run from the next.
    std::string Shoot(const std::string& name, const fs::path& cacheFrom = {}) {
        const fs::path data = scratch / (name + "-data");
        fs::create_directories(data);
        if (!cacheFrom.empty()) {
            fs::copy(cacheFrom, data / "shader-cache", fs::copy_options::recursive);
        }
        const fs::path picture = scratch / (name + ".png");
        const fs::path errors = scratch / (name + ".err");
        const int status = scratch.Run({"--screenshot", picture.string(), "--frames", "3",
                                        "--data-dir", data.string(), "--seed", "1"},
                                       {}, "/dev/null", errors);
        EXPECT_EQ(status, 0) << Contents(errors);
        EXPECT_EQ(Contents(errors), "") << name;
        return Contents(picture);
    }
    std::vector<fs::path> Kept(const std::string& name) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(scratch / (name + "-data/shader-cache"))) {
            files.push_back(entry.path());
        }
        return files;
    }

    const OffscreenGame scratch{"plinkwell-program-cache"};
};

TEST_F(ProgramCacheScreenshotTest, KeptRefusedAndDamagedProgramsAllDrawTheSamePicture) {
    const std::string first = Shoot("first");
    ASSERT_FALSE(first.empty()) << "the game could not render offscreen";
    const std::vector<fs::path> kept = Kept("first");
    ASSERT_GE(kept.size(), 2u) << "this driver keeps no program binaries";

    EXPECT_EQ(Shoot("kept", scratch / "first-data/shader-cache"), first);

    // Every other file holds bytes the driver refuses, under a sound header; the rest are cut
    // short.
    const fs::path damaged = scratch / "damaged";
    fs::copy(scratch / "first-data/shader-cache", damaged);
    const std::string refused = "not a program binary";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const fs::path file = damaged / kept[i].filename();
        if (i % 2 == 0) {
            std::optional<ProgramCache::Entry> entry = ProgramCache::ReadFile(file.string());
            ASSERT_TRUE(entry.has_value());
            entry->binary.bytes.assign(refused.begin(), refused.end());
            ASSERT_TRUE(ProgramCache::WriteFile(file.string(), *entry));
        } else {
            fs::resize_file(file, fs::file_size(file) / 2);
        }
    }
    EXPECT_EQ(Shoot("damaged", damaged), first);
    // Written anew: the same programs, each whole and as the driver made it.
    const std::vector<fs::path> rewritten = Kept("damaged");
    EXPECT_EQ(rewritten.size(), kept.size());
    for (const fs::path& file : rewritten) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(Contents(file), Contents(scratch / "first-data/shader-cache" / file.filename()));
    }
}

}  // namespace
