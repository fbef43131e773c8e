/*
 * Exercises the save store against real files in scratch directories, checking what a reader gets
 * back after saves, transactions, damage and sudden death. Small helpers at the top write and read
 * files behind the store's back, so that a test need not trust the store's own reading. Many tests
 * follow one path: prepare the directory, open a store, act, let the store go out of scope, then
 * open a second one to see what truly reached the disk. The scopes matter, since a store's
 * destructor is what closes the database and ends its hold on the files. The damage tests run a
 * table of ways to break a database through one check, and the crash test forks a writer that
 * reports its commits over a pipe until it is killed.
 */
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "NativeOnly.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// The values have a gap and a negative member, so an enum map that treated its keys as small
// consecutive indices would fail to bring back Far (7) or Negative (-3).
enum class Kind { First = 0, Second = 1, Far = 7, Negative = -3 };

// Binary mode keeps line endings and NUL bytes as given, and truncation leaves nothing of a longer
// old file behind.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty content fails
// the test instead of throwing.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Floats are compared by bit pattern because == would call 0.0f and -0.0f equal and a NaN unequal
// to itself. Copying the bytes is the defined way to look at them; a pointer cast would break the
// aliasing rules.
uint32_t BitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Inverse of BitsOf; it can build NaNs with a chosen payload, which no float literal can express.
float FloatFromBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The same size and seed give the same bytes on each run, so a failure can be repeated. Callers
// use different seeds where two damaged files must be told apart.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xffu);
    }
    return bytes;
}

// Looks only at the directory itself, not below it, and returns names without their path. The
// order is whatever the file system gives, so callers should compare against an empty list or go
// through the names one by one.
std::vector<std::string> EntriesContaining(const std::string& dir, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Runs raw SQL against a save database from outside the store, as a hand edit or another program
// would.
void ExecuteOnFile(const std::string& path, const std::string& sql) {
    // The ASSERT in this helper returns from the helper only, so the calling test goes on after a
    // failed open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One call runs all statements in the string in order and stops at the first that fails,
    // leaving its message in error.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Formats a moment as the kept damaged files are stamped, in UTC: 1700000000 becomes
// 20231114-221320. The local time zone plays no part, so a test can predict the names the store
// will pick.
std::string UtcStampAt(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Holds the bits rather than a float so that a NaN's payload cannot change on its way through the
// table.
struct FloatCase {
    const char* key;
    uint32_t bits;
};

// Covers the values a text or arithmetic round trip would spoil: the sign of zero, denormals,
// infinities and NaNs. For example, 0x7f800001 has its quiet bit clear and 0x7fc12345 has it set
// with a payload below it; both must come back bit for bit.
const FloatCase FloatCases[] = {
    {"pointOne", BitsOf(0.1f)},
    {"twenty", BitsOf(20.0f)},
    {"negativeZero", BitsOf(-0.0f)},
    {"smallestDenormal", BitsOf(std::numeric_limits<float>::denorm_min())},
    {"denormal", 0x00012345u},
    {"large", BitsOf(3.4e38f)},
    {"lowest", BitsOf(std::numeric_limits<float>::lowest())},
    {"infinity", BitsOf(std::numeric_limits<float>::infinity())},
    {"negativeInfinity", BitsOf(-std::numeric_limits<float>::infinity())},
    {"quietNanWithPayload", 0x7fc12345u},
    {"signalingNan", 0x7f800001u},
    {"negativeNan", 0xffc00000u},
};

// Writes the set that ExpectEveryType reads back; a key or value changed here has to be changed
// there too. Most saves are not checked at once, because a failed one shows up as a default when
// it is read.
void SaveEveryType(SaveStore& store) {
    for (const FloatCase& c : FloatCases) {
        ASSERT_TRUE(store.SaveFloat(c.key, FloatFromBits(c.bits))) << c.key;
    }
    store.SaveInt("intMin", INT_MIN);
    store.SaveInt("intMax", INT_MAX);
    store.SaveInt("intZero", 0);
    store.SaveInt("intMinusOne", -1);
    store.SaveBool("boolTrue", true);
    store.SaveBool("boolFalse", false);
    store.SaveTimestamp("timeTypical", Timestamp{1700000000123456});
    // One day and one microsecond before 1970: the odd microsecond would be lost if the time were
    // rounded to milliseconds or seconds.
    store.SaveTimestamp("timeBeforeEpoch", Timestamp{-86400000001});
    store.SaveTimestamp("timeMin", Timestamp{INT64_MIN});
    store.SaveTimestamp("timeMax", Timestamp{INT64_MAX});
    store.SaveIntList("listEmpty", {});
    store.SaveIntList("listOne", {-1});
    store.SaveIntList("listLimits", {INT_MIN, 0, INT_MAX, -1});
    std::vector<int> longList(1000);
    for (int i = 0; i < 1000; ++i) {
        // Runs from -3000000 at i = 0 to 4911081 at i = 999, passing from negative to positive
        // between i = 378 and i = 379, so the list holds both signs and values several bytes wide
        // without overflowing.
        longList[static_cast<size_t>(i)] = i * 7919 - 3000000;
    }
    store.SaveIntList("listLong", longList);
    store.SaveEnumMap<Kind>(
        "enumMap",
        {{Kind::First, -1}, {Kind::Second, 5}, {Kind::Far, INT_MAX}, {Kind::Negative, INT_MIN}});
    store.SaveEnumMap<Kind>("enumMapEmpty", {});
}

// Each default passed here differs from the value saved, so a missing or rejected row cannot pass
// for a good one: intZero is read with default 1, boolFalse with true and listEmpty with {9}.
void ExpectEveryType(const SaveStore& store) {
    for (const FloatCase& c : FloatCases) {
        EXPECT_EQ(BitsOf(store.LoadFloat(c.key, 1.0f)), c.bits) << c.key;
    }
    EXPECT_EQ(store.LoadInt("intMin", 1), INT_MIN);
    EXPECT_EQ(store.LoadInt("intMax", 1), INT_MAX);
    EXPECT_EQ(store.LoadInt("intZero", 1), 0);
    EXPECT_EQ(store.LoadInt("intMinusOne", 1), -1);
    EXPECT_TRUE(store.LoadBool("boolTrue", false));
    EXPECT_FALSE(store.LoadBool("boolFalse", true));
    EXPECT_EQ(store.LoadTimestamp("timeTypical", {}), Timestamp{1700000000123456});
    EXPECT_EQ(store.LoadTimestamp("timeBeforeEpoch", {}), Timestamp{-86400000001});
    EXPECT_EQ(store.LoadTimestamp("timeMin", {}), Timestamp{INT64_MIN});
    EXPECT_EQ(store.LoadTimestamp("timeMax", {}), Timestamp{INT64_MAX});
    EXPECT_EQ(store.LoadIntList("listEmpty", {9}), std::vector<int>{});
    EXPECT_EQ(store.LoadIntList("listOne", {}), std::vector<int>{-1});
    EXPECT_EQ(store.LoadIntList("listLimits", {}), (std::vector<int>{INT_MIN, 0, INT_MAX, -1}));
    const std::vector<int> longList = store.LoadIntList("listLong", {});
    // Stops before the loop below would index past the end of a list that came back short.
    ASSERT_EQ(longList.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(longList[static_cast<size_t>(i)], i * 7919 - 3000000);
    }
    const std::map<Kind, int> expectedMap = {
        {Kind::First, -1}, {Kind::Second, 5}, {Kind::Far, INT_MAX}, {Kind::Negative, INT_MIN}};
    EXPECT_EQ(store.LoadEnumMap<Kind>("enumMap", {}), expectedMap);
    EXPECT_EQ(store.LoadEnumMap<Kind>("enumMapEmpty", {{Kind::First, 3}}), (std::map<Kind, int>{}));
}

}  // namespace

// The first check sees the values through the store that wrote them. The block then closes that
// store, so the second check can only be met from what is on disk.
TEST(SaveStoreValues, EveryTypeReadsBackExactlyInTheSameRunAndAfterReopening) {
    ScratchDir dir;
    {
        SaveStore store(dir.path);
        ASSERT_TRUE(store.IsPersistent());
        SaveEveryType(store);
        ExpectEveryType(store);
    }
    SaveStore reopened(dir.path);
    ExpectEveryType(reopened);
}

// A new store has no rows, and each loader must hand back exactly the default it was given,
// including a list and a map with content.
TEST(SaveStoreValues, MissingKeysYieldTheDefaultAndDoNotExist) {
    ScratchDir dir;
    SaveStore store(dir.path);
    EXPECT_EQ(store.LoadFloat("money", 20.0f), 20.0f);
    EXPECT_EQ(store.LoadInt("currentStageNum", 42), 42);
    EXPECT_TRUE(store.LoadBool("isVibrationsDisabled", true));
    EXPECT_EQ(store.LoadTimestamp("savedDateTime", Timestamp{77}), Timestamp{77});
    EXPECT_EQ(store.LoadIntList("bonusStagePlacements", {-1, -1}), (std::vector<int>{-1, -1}));
    EXPECT_EQ(store.LoadEnumMap<Kind>("shopAnimations", {{Kind::First, -1}}),
              (std::map<Kind, int>{{Kind::First, -1}}));
    EXPECT_FALSE(store.KeyExists("isMusicMuted"));
    EXPECT_FALSE(store.ReadRawFile("track.txt").has_value());
}

// Existence depends on the row and not on its value: false and an empty list both count as
// present.
TEST(SaveStoreValues, KeyExistsForAnyTypeAndKeysAreCaseSensitive) {
    ScratchDir dir;
    SaveStore store(dir.path);
    store.SaveBool("isMusicMuted", false);
    store.SaveIntList("emptyList", {});
    store.SaveInt("money", 5);
    EXPECT_TRUE(store.KeyExists("isMusicMuted"));
    EXPECT_TRUE(store.KeyExists("emptyList"));
    EXPECT_FALSE(store.KeyExists("IsMusicMuted"));
    EXPECT_FALSE(store.KeyExists("Money"));
    EXPECT_EQ(store.LoadInt("Money", 9), 9);
    EXPECT_EQ(store.LoadInt("money", 9), 5);
}

// A key holds one value of one type. Saving a float over the int leaves no int behind, so the last
// read gets its default of -7 and neither the old 2 nor the float's bits.
TEST(SaveStoreValues, LastWriteWinsEvenAcrossTypes) {
    ScratchDir dir;
    SaveStore store(dir.path);
    store.SaveInt("level", 1);
    store.SaveInt("level", 2);
    EXPECT_EQ(store.LoadInt("level", 0), 2);
    store.SaveIntList("list", {1, 2, 3});
    store.SaveIntList("list", {4});
    EXPECT_EQ(store.LoadIntList("list", {}), std::vector<int>{4});
    store.SaveFloat("level", 2.5f);
    EXPECT_EQ(store.LoadFloat("level", 0.0f), 2.5f);
    EXPECT_EQ(store.LoadInt("level", -7), -7);
}

TEST(SaveStoreValues, ReadingWithAnotherTypeYieldsTheDefault) {
    ScratchDir dir;
    SaveStore store(dir.path);
    // Values chosen so that a reinterpretation would be noticed: 1 is a valid bool, an int and a
    // float bit pattern.
    store.SaveFloat("float", 1.0f);
    store.SaveInt("int", 1);
    store.SaveBool("bool", true);
    store.SaveTimestamp("timestamp", Timestamp{1});
    store.SaveIntList("list", {1, 1});
    store.SaveIntMap("map", {{1, 1}});

    // This order must match that of loadsDefault below, since the loops take equal indices to mean
    // a key's own type.
    const std::vector<std::string> keys = {"float", "int", "bool", "timestamp", "list", "map"};
    // Each loader reports whether it returned its default; the matching key is its own type.
    const std::vector<std::function<bool(const std::string&)>> loadsDefault = {
        [&](const std::string& key) {
            // The default is -3 here and in the other non-bool loaders, a value that none of the
            // saved rows holds, so getting it back means the row was refused.
            return BitsOf(store.LoadFloat(key, -3.0f)) == BitsOf(-3.0f);
        },
        [&](const std::string& key) { return store.LoadInt(key, -3) == -3; },
        [&](const std::string& key) {
            // A bool has only two values, so one default could match the stored one by chance.
            // Asking with both settles it: the saved true returns true for default false, while a
            // refused row returns each default in turn.
            return store.LoadBool(key, false) == false && store.LoadBool(key, true) == true;
        },
        [&](const std::string& key) { return store.LoadTimestamp(key, {-3}) == Timestamp{-3}; },
        [&](const std::string& key) {
            return store.LoadIntList(key, {-3}) == std::vector<int>{-3};
        },
        [&](const std::string& key) {
            return store.LoadIntMap(key, {{-3, -3}}) == std::map<int, int>{{-3, -3}};
        },
    };
    for (size_t written = 0; written < keys.size(); ++written) {
        for (size_t loader = 0; loader < loadsDefault.size(); ++loader) {
            // Expects the default everywhere except on the diagonal. The int row (index 1) read by
            // the int loader (index 1) must not give the default; read by the float loader (index
            // 0) it must.
            EXPECT_EQ(loadsDefault[loader](keys[written]), written != loader)
                << "key written as " << keys[written] << ", read as " << keys[loader];
        }
    }
}

// A row must fit its type in full or count as absent, without harming the store or the rows around
// it. The database is first created and closed by a store, so that the raw SQL finds the table in
// place.
TEST(SaveStoreValues, HandEditedRowsOfTheWrongShapeYieldTheDefault) {
    ScratchDir dir;
    { SaveStore created(dir.path); }
    // Type numbers: 1 float, 2 int, 3 bool, 4 timestamp, 5 list, 6 map.
    ExecuteOnFile(dir / "save.db",
                  "INSERT INTO kv VALUES('intTooLarge', 2, 1099511627776);"
                  "INSERT INTO kv VALUES('boolTwo', 3, 2);"
                  "INSERT INTO kv VALUES('floatAsText', 1, 'abc');"
                  "INSERT INTO kv VALUES('floatNegative', 1, -1);"
                  "INSERT INTO kv VALUES('timestampAsReal', 4, 1.5);"
                  "INSERT INTO kv VALUES('listThreeBytes', 5, x'010203');"
                  "INSERT INTO kv VALUES('listAsInteger', 5, 7);"
                  "INSERT INTO kv VALUES('mapRepeatedKey', 6, x'01000000020000000100000003000000');"
                  "INSERT INTO kv VALUES('unknownType', 99, 1);");
    SaveStore store(dir.path);
    ASSERT_TRUE(store.IsPersistent());
    // 1099511627776 is 2 to the power of 40, whose low 32 bits are zero, so a plain narrowing to
    // int would yield 0 instead of the default 4.
    EXPECT_EQ(store.LoadInt("intTooLarge", 4), 4);
    // Read with both defaults, because a stored 2 taken as true would pass the first check alone.
    EXPECT_TRUE(store.LoadBool("boolTwo", true));
    EXPECT_FALSE(store.LoadBool("boolTwo", false));
    EXPECT_EQ(store.LoadFloat("floatAsText", 4.0f), 4.0f);
    EXPECT_EQ(store.LoadFloat("floatNegative", 4.0f), 4.0f);
    EXPECT_EQ(store.LoadTimestamp("timestampAsReal", {4}), Timestamp{4});
    // Three bytes cannot be split into four-byte ints, and the whole list is refused rather than
    // cut short.
    EXPECT_EQ(store.LoadIntList("listThreeBytes", {4}), std::vector<int>{4});
    EXPECT_EQ(store.LoadIntList("listAsInteger", {4}), std::vector<int>{4});
    // The first and third groups of four bytes in this blob are the same, so one key appears
    // twice. The map is refused as a whole instead of one of the two values being picked.
    EXPECT_EQ(store.LoadIntMap("mapRepeatedKey", {{4, 4}}), (std::map<int, int>{{4, 4}}));
    EXPECT_EQ(store.LoadInt("unknownType", 4), 4);
    // KeyExists asks only whether the row is there, so it says yes even where no loader accepts
    // the type.
    EXPECT_TRUE(store.KeyExists("unknownType"));
    // The rows stay readable and writable around the bad ones.
    EXPECT_TRUE(store.SaveInt("intTooLarge", 3));
    EXPECT_EQ(store.LoadInt("intTooLarge", 4), 3);
}

// Asks through a second connection while the store is still open. Write-ahead logging is recorded
// in the database file itself, so any connection reports it.
TEST(SaveStoreValues, TheDatabaseUsesWriteAheadLogging) {
    ScratchDir dir;
    SaveStore store(dir.path);
    store.SaveInt("a", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is stepped again or finalized,
    // so it is compared before the cleanup.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// A Transaction that goes out of scope without Commit takes its writes back: "a" returns to 2 and
// "c" never appears. Reopening shows that the same holds on disk and not just within the running
// store.
TEST(SaveStoreTransactions, CommittedWritesLandTogetherAndAbandonedOnesNotAtAll) {
    ScratchDir dir;
    {
        SaveStore store(dir.path);
        store.SaveInt("a", 1);
        {
            SaveStore::Transaction save(store);
            store.SaveInt("a", 2);
            store.SaveInt("b", 2);
            EXPECT_TRUE(save.Commit());
        }
        {
            SaveStore::Transaction abandoned(store);
            store.SaveInt("a", 3);
            store.SaveInt("c", 3);
        }
        EXPECT_EQ(store.LoadInt("a", 0), 2);
        EXPECT_EQ(store.LoadInt("b", 0), 2);
        EXPECT_FALSE(store.KeyExists("c"));
        // The store is usable again after an abandoned transaction.
        store.SaveInt("d", 4);
    }
    SaveStore reopened(dir.path);
    EXPECT_EQ(reopened.LoadInt("a", 0), 2);
    EXPECT_EQ(reopened.LoadInt("b", 0), 2);
    EXPECT_FALSE(reopened.KeyExists("c"));
    EXPECT_EQ(reopened.LoadInt("d", 0), 4);
}

// An inner transaction can undo its own writes without touching the outer one's, but its Commit
// only hands them to the outer transaction. They last only if the outermost one commits.
TEST(SaveStoreTransactions, NestedTransactionsJoinTheOuterOne) {
    ScratchDir dir;
    SaveStore store(dir.path);
    {
        SaveStore::Transaction outer(store);
        store.SaveInt("outer", 1);
        {
            SaveStore::Transaction inner(store);
            store.SaveInt("innerCommitted", 1);
            EXPECT_TRUE(inner.Commit());
        }
        {
            SaveStore::Transaction inner(store);
            store.SaveInt("innerAbandoned", 1);
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_TRUE(store.KeyExists("outer"));
    EXPECT_TRUE(store.KeyExists("innerCommitted"));
    EXPECT_FALSE(store.KeyExists("innerAbandoned"));
    {
        SaveStore::Transaction outer(store);
        {
            SaveStore::Transaction inner(store);
            store.SaveInt("lostWithOuter", 1);
            // True here means that the inner step succeeded, not that the row is durable; the
            // outer transaction is then dropped and takes the row with it.
            EXPECT_TRUE(inner.Commit());
        }
    }
    EXPECT_FALSE(store.KeyExists("lostWithOuter"));
}

// The listener is told once per durable write, and only once the write can be read back from the
// file by another connection: a save is copied out from here on the web.
TEST(SaveStoreTransactions, TheCommitListenerHearsEachDurableWriteOnceItIsOnDisk) {
    ScratchDir dir;
    SaveStore store(dir.path);
    ASSERT_TRUE(store.IsPersistent());
    std::vector<int> seen;  // "n" as another connection reads it at each call
    // Each call opens a fresh read-only connection, which can see committed data only. A listener
    // called too early would therefore record the old value, and -1 stands for a row that could
    // not be read.
    store.SetOnCommitted([&] {
        sqlite3* reader = nullptr;
        int value = -1;
        if (sqlite3_open_v2((dir / "save.db").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(reader, "SELECT value FROM kv WHERE key = 'n'", -1, &query, nullptr);
            // The query stays null if preparing it failed, and stepping is skipped in that case.
            if (query != nullptr && sqlite3_step(query) == SQLITE_ROW) {
                value = sqlite3_column_int(query, 0);
            }
            sqlite3_finalize(query);
        }
        // SQLite usually hands out a connection even when opening fails, so the close belongs
        // outside the check; closing null does nothing.
        sqlite3_close(reader);
        seen.push_back(value);
    });

    ASSERT_TRUE(store.SaveInt("n", 1));  // a write of its own
    EXPECT_EQ(seen, std::vector<int>({1}));
    {
        SaveStore::Transaction outer(store);
        store.SaveInt("n", 2);
        {
            SaveStore::Transaction inner(store);
            store.SaveInt("n", 3);
            ASSERT_TRUE(inner.Commit());
        }
        EXPECT_EQ(seen.size(), 1u) << "an inner commit is not durable yet";
        ASSERT_TRUE(outer.Commit());
    }
    // One outer commit gives one call, and the listener reads 3. The 2 was overwritten inside the
    // same transaction and is never seen from outside.
    EXPECT_EQ(seen, std::vector<int>({1, 3}));
    {
        SaveStore::Transaction abandoned(store);
        store.SaveInt("n", 4);
    }
    EXPECT_EQ(seen.size(), 2u) << "a rolled-back save is not heard";

    // Captured only to keep the expected refusal message out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.WriteRawFile("x", "../outside.txt"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.size(), 2u) << "a refused raw file is not heard";
    ASSERT_TRUE(store.WriteRawFile("Song A", "track.txt"));
    // A raw file counts as a durable write too. It leaves "n" alone, so the listener reads 3 a
    // second time.
    EXPECT_EQ(seen, std::vector<int>({1, 3, 3}));
}

TEST(SaveStoreRawFiles, ContentRoundTripsByteForByteWithNothingAdded) {
    ScratchDir dir;
    SaveStore store(dir.path);
    // The string with a NUL inside is built with an explicit length, as it would otherwise end at
    // that byte. All cases go to the same file name in turn, so each write also has to replace the
    // one before.
    const std::string cases[] = {
        "Calm Waters",
        "",
        std::string("line one\nline two\r\n\0binary\xff", 28),
        "\xc3\xa9t\xc3\xa9 \xe2\x99\xaa",
        std::string(100000, 'x'),
        "short",  // after a long one: the old content must not show through
    };
    for (const std::string& text : cases) {
        ASSERT_TRUE(store.WriteRawFile(text, "track.txt"));
        // Checked both directly and through the store: a header added on writing and stripped on
        // reading would pass the second check but not this one.
        EXPECT_EQ(ReadBytes(dir / "track.txt"), text);
        EXPECT_EQ(store.ReadRawFile("track.txt"), std::optional<std::string>(text));
    }
    // Temporary files of the atomic writes are gone.
    EXPECT_EQ(EntriesContaining(dir.path, "tmp"), std::vector<std::string>{});
    EXPECT_EQ(SaveStore(dir.path).ReadRawFile("track.txt"), std::optional<std::string>("short"));
}

TEST(SaveStoreRawFiles, NamesThatCouldLeaveTheDataDirectoryOrHitTheDatabaseAreRefused) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    ScratchDir dir;
    // The store sits one level down, so that a name such as ../escape.txt would land inside the
    // scratch directory, where the test can look for it.
    const std::string dataDir = dir / "data";
    SaveStore store(dataDir);
    store.SaveInt("kept", 1);
    // Includes the database's own files and its kept damaged copies, since a raw write to any of
    // them could destroy a save. The name of 256 characters is one longer than the longest
    // accepted below.
    const std::string refused[] = {
        "",
        ".",
        "..",
        "../escape.txt",
        "sub/track.txt",
        "/tmp/absolute.txt",
        "back\\slash.txt",
        "a..b",
        ".hidden",
        "save.db",
        "save.db-wal",
        "save.db-shm",
        "save.db.damaged-20250101-000000",
        "new\nline",
        std::string("nul\0byte", 8),
        std::string(256, 'n'),
    };
    testing::internal::CaptureStderr();
    for (const std::string& name : refused) {
        // The name check, the writer and the reader are each asked, so neither path can skip the
        // rule that the name check states.
        EXPECT_FALSE(SaveStore::IsSafeRawFileName(name)) << name;
        EXPECT_FALSE(store.WriteRawFile("payload", name)) << name;
        EXPECT_FALSE(store.ReadRawFile(name).has_value()) << name;
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("refused to write raw file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_FALSE(fs::exists("/tmp/absolute.txt"));
    // The refused names included the live database, so this confirms that its data came through.
    EXPECT_EQ(store.LoadInt("kept", 0), 1);

    // Near misses of the refused names: "a.b" has a single dot where "a..b" is refused, and 255
    // characters is the upper limit. That longest name must also be writable, so a temporary name
    // made by adding a suffix to it would fail on file systems that stop at 255 bytes.
    const std::vector<std::string> accepted = {"track.txt", "a.b", "name with spaces",
                                               "\xc3\xbc.txt", std::string(255, 'n')};
    for (const std::string& name : accepted) {
        EXPECT_TRUE(SaveStore::IsSafeRawFileName(name)) << name;
        EXPECT_TRUE(store.WriteRawFile("ok", name)) << name;
        EXPECT_EQ(store.ReadRawFile(name), std::optional<std::string>("ok")) << name;
    }
}

// Reading refuses the link, while writing succeeds by putting a regular file in its place. Writing
// into the existing file instead would follow the link and change outside.txt.
TEST(SaveStoreRawFiles, ALinkPlacedUnderARawNameIsNeitherReadThroughNorWrittenThrough) {
    ScratchDir dir;
    const std::string dataDir = dir / "data";
    SaveStore store(dataDir);
    WriteBytes(dir / "outside.txt", "secret");
    fs::create_symlink(dir / "outside.txt", fs::path(dataDir) / "track.txt");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.ReadRawFile("track.txt").has_value());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.WriteRawFile("mine", "track.txt"));
    EXPECT_EQ(ReadBytes(dir / "outside.txt"), "secret");
    EXPECT_FALSE(fs::is_symlink(fs::path(dataDir) / "track.txt"));
    EXPECT_EQ(store.ReadRawFile("track.txt"), std::optional<std::string>("mine"));
}

TEST(SaveStoreDataDir, ResolvesFlagThenXdgThenHome) {
    struct Case {
        std::optional<std::string> flag;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The flag wins and is used as given, even when relative, with no folder name added. An empty
    // flag counts as not given. An XDG or home path that is empty or relative is passed over, and
    // if nothing is left the result is an empty string.
    const Case cases[] = {
        {"/flag/dir", "/xdg", "/home/u", "/flag/dir"},
        {"relative/dir", "/xdg", "/home/u", "relative/dir"},
        {"", "/xdg", "/home/u", "/xdg/plinkwell"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/plinkwell"},
        {std::nullopt, "/xdg/", "/home/u", "/xdg/plinkwell"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/plinkwell"},
        {std::nullopt, "relative", "/home/u", "/home/u/.local/share/plinkwell"},
        {std::nullopt, nullptr, "/home/u", "/home/u/.local/share/plinkwell"},
        {std::nullopt, nullptr, "relative", ""},
        {std::nullopt, nullptr, "", ""},
        {std::nullopt, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveStore::ResolveDataDir(c.flag, c.xdg, c.home), c.expected)
            << "flag=" << c.flag.value_or("<none>") << " xdg=" << (c.xdg ? c.xdg : "<unset>")
            << " home=" << (c.home ? c.home : "<unset>");
    }
}

TEST(SaveStoreDataDir, ReadsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> savedXdg =
        oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    setenv("XDG_DATA_HOME", "/from/environment", 1);
    // The check is an EXPECT so that a failure still reaches the code below, which puts the
    // variable back for later tests in this process.
    EXPECT_EQ(SaveStore::ResolveDataDir(std::nullopt), "/from/environment/plinkwell");
    if (savedXdg) {
        setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(SaveStoreDataDir, IsCreatedWithItsParents) {
    ScratchDir dir;
    const std::string nested = dir / "a/b/c";
    {
        SaveStore store(nested);
        EXPECT_TRUE(store.IsPersistent());
        store.SaveInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(nested) / "save.db"));
    EXPECT_EQ(SaveStore(nested).LoadInt("x", 0), 1);
}

TEST(SaveStoreDataDir, AnUnusableDirectoryFallsBackToMemoryAndTouchesNothing) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    ScratchDir dir;
    // A regular file stands where the data directory should be, so neither the directory nor a
    // database in it can be created.
    const std::string notADir = dir / "file";
    WriteBytes(notADir, "just a file");
    testing::internal::CaptureStderr();
    SaveStore store(notADir);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(notADir), std::string::npos) << errors;
    EXPECT_NE(errors.find("in memory"), std::string::npos) << errors;
    EXPECT_FALSE(store.IsPersistent());

    store.SaveFloat("money", 20.5f);
    store.SaveIntList("list", {1, 2});
    {
        SaveStore::Transaction save(store);
        store.SaveInt("level", 3);
        EXPECT_TRUE(save.Commit());
    }
    // Without a usable directory the store still has to behave as usual for the session: values,
    // transactions and raw files all work, they just do not last.
    EXPECT_EQ(store.LoadFloat("money", 0.0f), 20.5f);
    EXPECT_EQ(store.LoadIntList("list", {}), (std::vector<int>{1, 2}));
    EXPECT_EQ(store.LoadInt("level", 0), 3);
    EXPECT_TRUE(store.WriteRawFile("Song", "track.txt"));
    EXPECT_EQ(store.ReadRawFile("track.txt"), std::optional<std::string>("Song"));
    // Proves that the fallback neither replaced the file in the way nor left the raw file
    // somewhere beside it.
    EXPECT_EQ(ReadBytes(notADir), "just a file");
    EXPECT_EQ(EntriesContaining(dir.path, "track"), std::vector<std::string>{});
}

TEST(SaveStoreDataDir, CurrentIsTheOneAccessPointAndClearsWithItsStore) {
    ScratchDir dir;
    // Relies on no earlier test in this process having left a current store set.
    EXPECT_EQ(SaveStore::Current(), nullptr);
    {
        SaveStore store(dir.path);
        SaveStore::SetCurrent(&store);
        EXPECT_EQ(SaveStore::Current(), &store);
    }
    // The store's destructor must clear the pointer; otherwise Current would hand out a destroyed
    // object.
    EXPECT_EQ(SaveStore::Current(), nullptr);
}

namespace {

// Fills a store with enough rows to span several pages, then closes it so that everything sits
// in the main file.
void MakeFullStore(const std::string& dir) {
    SaveStore store(dir);
    // Groups the 300 saves into one commit. 300 lists of 40 ints are 12000 values, about 48000
    // bytes at four bytes each, well past the four pages that a damage case below asks for.
    SaveStore::Transaction save(store);
    for (int i = 0; i < 300; ++i) {
        store.SaveIntList("list" + std::to_string(i), std::vector<int>(40, i));
    }
    save.Commit();
}

// The make function must leave a save.db in the directory with no store open on it; the name is
// shown in the trace of a failing case.
struct DamageCase {
    const char* name;
    std::function<void(const ScratchDir&)> make;
};

// Ranges from files that are no database at all, through a real store damaged in part, to a sound
// database with the wrong table. Each calls for its own kind of detection, so a check of the file
// header alone would not catch them all.
const DamageCase DamageCases[] = {
    {"garbage bytes", [](const ScratchDir& dir) { WriteBytes(dir / "save.db", Garbage(5000, 1)); }},
    {"a few bytes of text", [](const ScratchDir& dir) { WriteBytes(dir / "save.db", "hello"); }},
    {"garbage with a write-ahead log beside it",
     [](const ScratchDir& dir) {
         WriteBytes(dir / "save.db", Garbage(8192, 2));
         WriteBytes(dir / "save.db-wal", Garbage(3000, 3));
         WriteBytes(dir / "save.db-shm", Garbage(32768, 4));
     }},
    {"a store with one page overwritten",
     [](const ScratchDir& dir) {
         MakeFullStore(dir.path);
         std::string bytes = ReadBytes(dir / "save.db");
         ASSERT_GT(bytes.size(), 4u * 4096u);
         // Overwrites bytes 8192 to 12287, the third page. The first page with the SQLite header
         // stays whole, so the damage shows only when the contents are examined.
         bytes.replace(2 * 4096, 4096, Garbage(4096, 5));
         WriteBytes(dir / "save.db", bytes);
     }},
    {"a truncated store",
     [](const ScratchDir& dir) {
         MakeFullStore(dir.path);
         std::string bytes = ReadBytes(dir / "save.db");
         // Keeps 5096 bytes, which is the first page and part of the second, so the header
         // describes more pages than the file holds.
         WriteBytes(dir / "save.db", bytes.substr(0, 4096 + 1000));
     }},
    {"an SQLite database that is not a save store",
     [](const ScratchDir& dir) {
         // SQLite finds nothing wrong with this file; only its kv table lacks the columns the
         // store uses.
         ExecuteOnFile(dir / "save.db", "CREATE TABLE kv(x INTEGER); INSERT INTO kv VALUES(1);");
     }},
};

}  // namespace

TEST(SaveStoreDamage, ADamagedDatabaseIsKeptAsideIntactReportedAndReplacedByAnEmptyStore) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    for (const DamageCase& damage : DamageCases) {
        SCOPED_TRACE(damage.name);
        ScratchDir dir;
        damage.make(dir);
        std::map<std::string, std::string> original;
        // Taken before the store opens, and it includes any log files beside the database, which
        // must be kept along with it.
        for (const std::string& name : EntriesContaining(dir.path, "save.db")) {
            original[name] = ReadBytes(dir / name);
        }

        testing::internal::CaptureStderr();
        std::string kept;
        {
            SaveStore store(dir.path);
            const std::string errors = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(store.IsPersistent()) << errors;
            kept = store.KeptDamagedPath();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            ASSERT_EQ(kept.rfind(dir / "save.db.damaged-", 0), 0u) << kept;
            // The trailing space tells the original path apart from the kept path, which begins
            // with the same characters.
            EXPECT_NE(errors.find(dir / "save.db "), std::string::npos) << errors;
            EXPECT_NE(errors.find(kept), std::string::npos) << errors;

            EXPECT_FALSE(store.KeyExists("list0"));
            EXPECT_TRUE(store.SaveInt("fresh", 1));
        }
        for (const auto& [name, bytes] : original) {
            // The part after "save.db" is carried over to the kept name, so save.db-wal is
            // expected at the kept path followed by -wal. The pair stays usable as a database with
            // its log.
            const std::string keptName = kept + name.substr(std::string("save.db").size());
            ASSERT_TRUE(fs::exists(keptName)) << keptName;
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw
            // bytes.
            EXPECT_TRUE(ReadBytes(keptName) == bytes) << keptName << " differs from " << name;
        }

        testing::internal::CaptureStderr();
        SaveStore reopened(dir.path);
        // The damage is reported once, by the store that found it; the replacement opens without a
        // word and without a kept path.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(reopened.LoadInt("fresh", 0), 1);
        EXPECT_EQ(reopened.KeptDamagedPath(), "");
    }
}

TEST(SaveStoreDamage, AKeptFileIsNeverOverwritten) {
    ScratchDir dir;
    // Decoys under the names the next few seconds would produce, one of them only as a companion.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> decoys;
    // Three seconds are covered in case the clock moves on before the store picks its name. For
    // each, the plain stamped name is taken, and so is the log name belonging to the same stamp
    // with -2 added.
    for (std::time_t second = now; second <= now + 2; ++second) {
        const std::string base = dir / ("save.db.damaged-" + UtcStampAt(second));
        decoys.push_back(base);
        decoys.push_back(base + "-2-wal");
    }
    for (const std::string& decoy : decoys) {
        // Each decoy holds its own path, so a decoy that was overwritten or swapped with another
        // is noticed at the end.
        WriteBytes(decoy, "decoy " + decoy);
    }

    const std::string first = Garbage(4096, 10);
    const std::string second = Garbage(4096, 11);
    std::string firstKept;
    std::string secondKept;
    testing::internal::CaptureStderr();
    WriteBytes(dir / "save.db", first);
    {
        SaveStore store(dir.path);
        firstKept = store.KeptDamagedPath();
        store.SaveInt("lost", 1);
    }
    WriteBytes(dir / "save.db", second);
    // Leaves the new garbage as the only database file, with no log from the store that was just
    // closed. Removing a file that is not there is no error.
    fs::remove(dir / "save.db-wal");
    fs::remove(dir / "save.db-shm");
    {
        SaveStore store(dir.path);
        secondKept = store.KeptDamagedPath();
    }
    testing::internal::GetCapturedStderr();

    ASSERT_FALSE(firstKept.empty());
    ASSERT_FALSE(secondKept.empty());
    // Both stores may open within the same second, so the time stamp alone is not enough to keep
    // the names apart.
    EXPECT_NE(firstKept, secondKept);
    EXPECT_EQ(ReadBytes(firstKept), first);
    EXPECT_EQ(ReadBytes(secondKept), second);
    for (const std::string& decoy : decoys) {
        EXPECT_NE(firstKept, decoy);
        EXPECT_NE(secondKept, decoy);
        EXPECT_EQ(ReadBytes(decoy), "decoy " + decoy);
    }
}

TEST(SaveStoreDamage, ADatabaseInUseByAnotherWriterIsNotTreatedAsDamage) {
    ScratchDir dir;
    { SaveStore(dir.path).SaveInt("a", 1); }
    // A second running copy of the game holding the write lock must not make the file look
    // damaged.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
    // Takes the write lock at once and holds it. With write-ahead logging others can still read,
    // so the store below is expected to open and load, not to report damage.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    {
        SaveStore store(dir.path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.KeptDamagedPath(), "");
        EXPECT_EQ(store.LoadInt("a", 0), 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(EntriesContaining(dir.path, "damaged"), std::vector<std::string>{});
}

namespace {

// The child of the crash test: commits transactions that each set every key to the same counter,
// and reports each committed counter on the pipe until it is killed. It stops by itself only when
// the test has gone (its end of the pipe is closed), so it never outlives it.
[[noreturn]] void CommitUntilKilled(const std::string& dir, int reportFd) {
    // With the signal ignored, writing to a pipe whose reader has gone returns an error, and the
    // loop ends through the exit below.
    signal(SIGPIPE, SIG_IGN);
    SaveStore store(dir);
    if (!store.IsPersistent()) {
        // _exit skips the exit handlers and buffered output inherited from the test process, which
        // would otherwise run or print twice. The different codes (2, 3 and 4) tell the parent
        // which step failed.
        _exit(2);
    }
    // Picks up where the last killed writer stopped, so the counter grows over all rounds and any
    // step back is a loss.
    int counter = store.LoadInt("a", 0);
    for (;;) {
        ++counter;
        SaveStore::Transaction save(store);
        store.SaveInt("a", counter);
        store.SaveFloat("b", static_cast<float>(counter));
        store.SaveIntList("c", {counter, counter, counter});
        store.SaveInt("d", counter);
        if (!save.Commit()) {
            _exit(3);
        }
        // Reported only after Commit has succeeded. A kill between the two leaves the database
        // ahead of the reports, never behind. Writes this small go into a pipe whole, so a report
        // is not torn.
        if (write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) {
            _exit(4);
        }
    }
}

// Reads reports from the pipe until `wanted` more counters have come, or to its end (the writer
// gone) when no number is given.
void ReadReports(int fd, std::string& reports, std::optional<std::size_t> wanted = std::nullopt) {
    // Counts from what is already in reports: with none so far and 3 wanted, it stops at 12 bytes.
    const std::size_t until = reports.size() + wanted.value_or(0) * sizeof(int);
    char buffer[4096];
    while (!wanted || reports.size() < until) {
        // Caps the read at what is still wanted, leaving later reports in the pipe for the final
        // read.
        const std::size_t room =
            wanted ? std::min(sizeof buffer, until - reports.size()) : sizeof buffer;
        const ssize_t count = read(fd, buffer, room);
        // Zero means that all write ends are closed and negative means an error; both end the
        // reading with whatever has arrived.
        if (count <= 0) {
            return;
        }
        reports.append(buffer, static_cast<size_t>(count));
    }
}

}  // namespace

TEST(SaveStoreCrashSafety, AKilledWriterNeverLeavesATornOrLostTransaction) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    ScratchDir dir;
    // The fixed seed repeats the chosen delays, though where the kill lands in the child's work
    // still varies with the machine.
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> anyDelayMicros(1000, 20000);
    std::uniform_int_distribution<int> delayMicros(0, 5000);
    std::uniform_int_distribution<std::size_t> commitsFirst(1, 4);
    int previous = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // If the child kept its copy of the read end, the pipe would still have a reader after
            // the test had gone, and the child's writes would not fail as its way out requires.
            close(fds[0]);
            CommitUntilKilled(dir.path, fds[1]);
        }
        // If the parent kept this write end open, the final ReadReports would wait forever,
        // because the pipe would never reach its end.
        close(fds[1]);
        // Every third round kills the writer at any moment, opening the store included; the
        // others only once it has committed a few times in this round, however slow the machine,
        // and then at a random moment inside the transactions that follow.
        std::string reports;
        const bool isAnyMoment = round % 3 == 0;
        if (!isAnyMoment) {
            ReadReports(fds[0], reports, commitsFirst(random));
        }
        usleep(static_cast<useconds_t>(isAnyMoment ? anyDelayMicros(random) : delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is truly gone, so that it no longer holds files or locks when the
        // store is opened below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
        ReadReports(fds[0], reports);
        close(fds[0]);
        // A round killed before its first report adds nothing, so the value from the round before
        // remains the lower bound.
        int lastCommitted = previous;
        if (reports.size() >= sizeof(int)) {
            // Takes the last whole counter: 12 bytes hold three, and the copy starts at offset 8.
            std::memcpy(&lastCommitted,
                        reports.data() + (reports.size() / sizeof(int) - 1) * sizeof(int),
                        sizeof(int));
        }

        testing::internal::CaptureStderr();
        SaveStore store(dir.path);
        // Recovering the log of a killed writer is ordinary work and must not be reported as
        // damage.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_EQ(store.KeptDamagedPath(), "");
        const int a = store.LoadInt("a", 0);
        // One transaction sets all four keys from the same counter, so any disagreement between
        // them means that only part of it was applied. Zero means that nothing has been committed
        // yet, and then the list is missing too.
        EXPECT_EQ(store.LoadFloat("b", 0.0f), static_cast<float>(a));
        EXPECT_EQ(store.LoadIntList("c", {}),
                  (a == 0 ? std::vector<int>{} : std::vector<int>{a, a, a}));
        EXPECT_EQ(store.LoadInt("d", 0), a);
        // At least, not equal: the child may have committed once more without living to report it.
        EXPECT_GE(a, lastCommitted) << "a reported commit was lost";
        EXPECT_GE(a, previous) << "the counter went backwards";
        previous = a;
    }
    // With nothing committed, the checks above would pass on an empty store in every round.
    EXPECT_GT(previous, 0) << "the writer never committed, so nothing was tested";
    EXPECT_EQ(EntriesContaining(dir.path, "damaged"), std::vector<std::string>{});
}
