/*
 * Checks that a program binary kept on disk comes back exactly as stored or not at all. Store
 * files a binary under a path that PathFor derives from the folder, the driver text and the source
 * pieces, and Find reads it back for the same three. The tests use made-up bytes in place of
 * compiled programs and spoil the file between Store and Find, so each refusal must come from what
 * Find checks in the file itself. The last test covers how the folder is chosen, where an empty
 * result means that nothing is kept.
 */
#include "platform/render/ProgramCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../../ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// The views point at string literals, which live as long as the program, so sharing them between
// tests is sound.
const std::vector<std::string_view> Sources = {"vertex", "void main() {}", "fragment", "out"};
// Close to Sources on purpose: one more space in the second piece and no fourth piece.
const std::vector<std::string_view> OtherSources = {"vertex", "void main() { }", "fragment"};
const char* const Driver = "Mesa\nllvmpipe\n4.5 Mesa 22.3.6\n";

// Both the format and the bytes depend on the seed, so binaries of different seeds differ at every
// byte and cannot be mistaken for one another. Bytes wrap at 256: with seed 1 they run 1, 8, 15,
// and the one at index 37 is 260 - 256 = 4.
ProgramCache::Binary SomeBinary(std::uint8_t seed) {
    ProgramCache::Binary binary;
    binary.format = 0x8740u + seed;
    for (int i = 0; i < 300; ++i) {
        binary.bytes.push_back(static_cast<std::uint8_t>(seed + i * 7));
    }
    return binary;
}

// A file that cannot be opened reads as no bytes.
std::vector<char> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Truncating matters for the cases that shorten the file, or its old tail would remain. The stream
// is a temporary, so it is flushed and closed before the next statement reads the file.
void Write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool IsSame(const std::optional<ProgramCache::Binary>& found, const ProgramCache::Binary& kept) {
    return found && found->format == kept.format && found->bytes == kept.bytes;
}

TEST(ProgramCache, AnythingButTheWholeFileOfThisDriverAndTheseSourcesReadsAsNoneAndIsReplaced) {
    ScratchDir scratch;
    const std::string folder = scratch / "cache";
    const ProgramCache cache(folder, Driver);
    const std::string path = cache.PathFor(Sources);
    // What another driver, or other sources, left under this program's name.
    auto foreign = [&](const std::string& driver, const std::vector<std::string_view>& sources) {
        // Stored in a folder of its own and then copied over, so the file is well formed and only
        // the driver or sources it was made for can give it away.
        const ProgramCache other(scratch / "other", driver);
        ASSERT_TRUE(other.Store(sources, SomeBinary(9)));
        fs::copy_file(other.PathFor(sources), path, fs::copy_options::overwrite_existing);
    };
    const struct {
        const char* what;
        // A case without a replacement action must set this one: the loop calls it unchecked, and
        // an empty std::function throws.
        std::function<void(std::vector<char>&)> damage;  // to the file's bytes
        std::function<void()> instead;                   // or this, when set
    } cases[] = {
        {"missing", nullptr, [&] { fs::remove(path); }},
        {"empty", [](std::vector<char>& b) { b.clear(); }, nullptr},
        {"cut in the header", [](std::vector<char>& b) { b.resize(10); }, nullptr},
        {"cut in the binary", [](std::vector<char>& b) { b.pop_back(); }, nullptr},
        {"longer than it says", [](std::vector<char>& b) { b.push_back('x'); }, nullptr},
        {"a byte of the binary changed", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x10; },
         nullptr},
        {"another format's magic", [](std::vector<char>& b) { b[7] = '\2'; }, nullptr},
        {"a driver name longer than the file",
         [](std::vector<char>& b) {
             // Four bytes of 0xff give the largest 32-bit length, 4294967295, in either byte
             // order, so adding it to an offset in 32 bits would wrap.
             for (int i = 8; i < 12; ++i) {
                 b[static_cast<std::size_t>(i)] = '\xff';
             }
         },
         nullptr},
        {"another driver's", nullptr, [&] { foreign("Mesa\nllvmpipe\n4.5 Mesa 23.0\n", Sources); }},
        {"other sources'", nullptr, [&] { foreign(Driver, OtherSources); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramCache::Binary kept = SomeBinary(1);
        // Each case starts from a good file, proved readable on the next line, so the refusal
        // further down is due to the damage alone.
        ASSERT_TRUE(cache.Store(Sources, kept));
        ASSERT_TRUE(IsSame(cache.Find(Sources), kept));
        if (c.instead) {
            c.instead();
        } else {
            std::vector<char> bytes = Bytes(path);
            c.damage(bytes);
            Write(path, bytes);
        }
        EXPECT_FALSE(cache.Find(Sources).has_value());
        // Compiled again and kept anew.
        const ProgramCache::Binary fresh = SomeBinary(2);
        // A different seed from the first binary shows that Find returns the new contents and not
        // the earlier ones.
        ASSERT_TRUE(cache.Store(Sources, fresh));
        EXPECT_TRUE(IsSame(cache.Find(Sources), fresh));
    }
    // Only the programs' files are left: every temporary file was renamed or removed.
    int files = 0;
    // Ten cases with two stores each end in one file, since the sources and driver never change.
    // The foreign files were made in another folder and do not count here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(ProgramCache, KeysTellDriversAndSourcesApartAndAFolderThatCannotBeMadeKeepsNothing) {
    ScratchDir scratch;
    const ProgramCache cache(scratch / "cache", Driver);
    const ProgramCache otherDriver(scratch / "cache", "Mesa\nsoftpipe\n");
    EXPECT_NE(cache.PathFor(Sources), otherDriver.PathFor(Sources));
    // Both lists join to "abc", so the key has to take in where each piece ends.
    EXPECT_NE(cache.PathFor({"ab", "c"}), cache.PathFor({"a", "bc"}));
    // A second cache object gives the same path, as a later run of the game needs to find what an
    // earlier one kept.
    EXPECT_EQ(cache.PathFor(Sources), ProgramCache(scratch / "cache", Driver).PathFor(Sources));
    ASSERT_TRUE(cache.Store(Sources, SomeBinary(1)));
    EXPECT_FALSE(otherDriver.Find(Sources).has_value());

    // A file where the folder should be: nothing kept, nothing thrown.
    Write(scratch / "blocked", {'x'});
    // The parent of this folder is a regular file, so the folder cannot be created.
    const ProgramCache blocked(scratch / "blocked/cache", Driver);
    EXPECT_FALSE(blocked.Store(Sources, SomeBinary(1)));
    EXPECT_FALSE(blocked.Find(Sources).has_value());
    // No folder at all: every program is compiled, nothing is written.
    const ProgramCache none("", Driver);
    EXPECT_EQ(none.PathFor(Sources), "");
    EXPECT_FALSE(none.Store(Sources, SomeBinary(1)));
    EXPECT_FALSE(none.Find(Sources).has_value());
}

// A data folder that is set and not empty wins, then an absolute XDG path, then an absolute home
// with .cache below it. Relative paths are passed over, as the XDG convention asks, because they
// would depend on the working directory.
TEST(ProgramCache, ResolvesBesideTheSaveOrInTheUsersCacheFolder) {
    const struct {
        std::optional<std::string> dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {std::string("/d/save"), "/x", "/h", "/d/save/shader-cache"},
        {std::string(""), "/x", "/h", "/x/plinkwell"},
        {std::nullopt, "/x", "/h", "/x/plinkwell"},
        {std::nullopt, "relative", "/h", "/h/.cache/plinkwell"},
        {std::nullopt, nullptr, "/h", "/h/.cache/plinkwell"},
        {std::nullopt, nullptr, "relative", ""},
        {std::nullopt, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ProgramCache::ResolveDirectory(c.dataDir, c.xdg, c.home), c.expected);
    }
}

}  // namespace
