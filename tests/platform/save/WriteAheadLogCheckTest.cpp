// A damaged write-ahead log is told from a log that a crash only cut short: the save and its log
// are copied aside and the damage is said, instead of the later commits vanishing without a word.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "platform/save/SaveStore.h"
#include "platform/save/WriteAheadLogCheck.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The macro must be given by the build as a string with the fixtures' path.
const fs::path Fixtures = fs::path(PLINKWELL_TEST_FIXTURES) / "damaged-saves";

}  // namespace

TEST(WriteAheadLogCheck, DamageIsToldFromATornTail) {
    struct Case {
        const char* name;
        bool isDamaged;
    };
    const Case cases[] = {
        {"wal-intact.db", false},
        {"wal-torn-tail.db", false},
        {"wal-frame-damaged.db", true},
        {"wal-header-damaged.db", true},
    };
    for (const Case& c : cases) {
        // The check reads only the log, so "-wal" is added to the database's name.
        const auto verdict =
            WriteAheadLogCheck::Inspect((Fixtures / (std::string(c.name) + "-wal")).string());
        EXPECT_EQ(verdict.isDamaged, c.isDamaged) << c.name << ": " << verdict.what;
    }
    // Keeps the check honest: one that read nothing would also call the intact log undamaged.
    EXPECT_GT(
        WriteAheadLogCheck::Inspect((Fixtures / "wal-intact.db-wal").string()).readableCommits, 5);
    // An empty log holds no commits, which is not damage.
    EXPECT_FALSE(WriteAheadLogCheck::InspectBytes("").isDamaged);
}

TEST(WriteAheadLogCheck, ADamagedLogIsCopiedAsideWithItsSaveAndSaid) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    const ScratchDir scratch("waldamage");
    const fs::path dir = scratch.path;
    fs::copy_file(Fixtures / "wal-frame-damaged.db", dir / "save.db");
    fs::copy_file(Fixtures / "wal-frame-damaged.db-wal", dir / "save.db-wal");
    // Both files are read before the store opens, because opening and saving may change them.
    const std::string database = ReadAll(dir / "save.db");
    const std::string log = ReadAll(dir / "save.db-wal");
    testing::internal::CaptureStderr();
    {
        SaveStore store(dir.string());
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_NE(store.KeptDamagedPath(), "");
        EXPECT_EQ(ReadAll(store.KeptDamagedPath()), database);
        // The copied log is named after the copied database plus "-wal", the name under which
        // SQLite looks for it, so the two can still be opened together.
        EXPECT_EQ(ReadAll(store.KeptDamagedPath() + "-wal"), log);
        // Play goes on from the last commit before the damage.
        EXPECT_TRUE(store.SaveInt("currentSpawnRateLevel", 9));
    }
    // Read once the store has closed, so that everything it said is included.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("write-ahead log"), std::string::npos) << errors;
    EXPECT_NE(errors.find("damaged"), std::string::npos) << errors;
    EXPECT_NE(errors.find("kept a copy"), std::string::npos) << errors;
}
