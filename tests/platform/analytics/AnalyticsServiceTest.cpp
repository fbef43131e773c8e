/*
 * Exercises the analytics service from the outside: events go in through its New...Event calls,
 * and the results are read back from analytics.jsonl, from TakeRecentEvents or from captured
 * stderr. Log lines are split by ReadLines and decoded by FlatJson, which shares no code with the
 * service's own JSON writing. The fixture pins the wall clock to one instant, so timestamps can be
 * compared as exact text. Further tests put a damaged file, an unwritable path, a tiny size limit
 * or a FIFO where the log belongs and check what survives.
 */
#include "platform/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "platform/engine/WallClock.h"

namespace fs = std::filesystem;

namespace {

// A strict reader for the flat objects the log holds: string keys; string, number or null values.
// Anything else, or anything left over, makes it return nothing.
class FlatJson {
public:
    // Reads key, colon and value in a loop until a closing brace that is also the last character.
    // No whitespace is skipped, a repeated key is refused, and since a key must follow the opening
    // brace, an empty object yields nothing too.
    static std::optional<std::map<std::string, std::string>> Parse(const std::string& text) {
        FlatJson reader(text);
        std::map<std::string, std::string> object;
        if (!reader.Expect('{')) {
            return std::nullopt;
        }
        while (true) {
            std::string key;
            std::string value;
            if (!reader.String(key) || !reader.Expect(':') || !reader.Value(value) ||
                object.count(key) != 0) {
                return std::nullopt;
            }
            object[key] = value;
            // After a comma the loop demands another key, so a trailing comma before the brace
            // fails.
            if (reader.Expect(',')) {
                continue;
            }
            if (reader.Expect('}') && reader.at == text.size()) {
                return object;
            }
            return std::nullopt;
        }
    }

private:
    explicit FlatJson(const std::string& t) : text(t) {}

    // Consumes the character only on a match; on a mismatch the position stays put, so callers can
    // use it to probe for optional parts such as a sign or a comma.
    bool Expect(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    // Picks the form from the first character: a quote means a string, then the literal null is
    // tried, and what remains must be a number. The quotes are dropped, so the result doesn't tell
    // a string "5" from the number 5.
    bool Value(std::string& out) {
        if (at < text.size() && text[at] == '"') {
            return String(out);
        }
        // Comparing at the very end of the text is allowed and simply doesn't match, because the
        // position never goes beyond the size.
        if (text.compare(at, 4, "null") == 0) {
            at += 4;
            out = "null";
            return true;
        }
        const std::size_t start = at;
        Expect('-');
        if (!Digits()) {
            return false;
        }
        if (Expect('.') && !Digits()) {
            return false;
        }
        // The exponent takes at most one sign and needs at least one digit: 1e+20 passes, 1e+ does
        // not.
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (!Expect('+')) {
                Expect('-');
            }
            if (!Digits()) {
                return false;
            }
        }
        // The number is kept as written, not converted, so tests compare its exact spelling, such
        // as 37.25.
        out = text.substr(start, at - start);
        return true;
    }

    // Succeeds only if at least one digit was consumed, which is what makes a lone minus or "1."
    // fail.
    bool Digits() {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at > start;
    }

    // Decodes escapes into raw bytes while reading. Running out of text before the closing quote
    // is a failure, whatever has been collected in out by then.
    bool String(std::string& out) {
        if (!Expect('"')) {
            return false;
        }
        out.clear();
        while (at < text.size()) {
            // Through unsigned char, UTF-8 bytes from 0x80 up stay large; as a signed char they
            // would be negative and be refused below as control characters.
            const unsigned char c = static_cast<unsigned char>(text[at++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;  // raw control characters are not allowed in JSON strings
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= text.size()) {
                return false;
            }
            const char e = text[at++];
            // The two strings pair up by position: 'n' is found at index 5 of simple, and index 5
            // of meant is the newline.
            const std::string simple = "\"\\/bfnrt";
            const std::string meant = "\"\\/\b\f\n\r\t";
            if (simple.find(e) != std::string::npos) {
                out += meant[simple.find(e)];
            } else if (e == 'u' && at + 4 <= text.size()) {
                // Turns the four hex digits into UTF-8 of one, two or three bytes. For 00e9 the
                // code is 0xE9, giving 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9; fffd gives EF BF
                // BD.
                const unsigned long code = std::stoul(text.substr(at, 4), nullptr, 16);
                at += 4;
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                return false;
            }
        }
        return false;
    }

    // Only a reference, so the text must outlive the reader; Parse keeps its reader local, which
    // ensures that.
    const std::string& text;
    // Index of the next unread character; it equals the text's size once everything is consumed.
    std::size_t at = 0;
};

// Splits on '\n' alone and keeps any '\r'. A last line without a newline is still returned, and a
// file that can't be opened gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// 2026-05-01T12:34:56.789Z
constexpr Timestamp fixedTime{1777638896789000};

class AnalyticsServiceTest : public testing::Test {
protected:
    // Pinning the clock before the test body runs is what makes the expected time strings below
    // constant.
    void SetUp() override { WallClock::Set(fixedTime); }
    // The clock override is not part of the fixture object, so it has to be undone here or it
    // would carry over into later tests in the same process.
    void TearDown() override { WallClock::Reset(); }

    ScratchDir dir{"analytics"};
};

}  // namespace

// Sends one event of each kind and compares whole objects, so a missing, extra or misspelled field
// fails. The order of fields within a line is not checked, as both sides are maps.
TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineWithItsFields) {
    AnalyticsService analytics(dir.path);
    ASSERT_TRUE(analytics.IsInitialized());
    analytics.NewDesignEvent("LevelDuration4", 37.25f);
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "3");
    // The empty network must still appear in the line as an empty string instead of being left
    // out.
    analytics.NewAdEvent(AdAction::Clicked, AdKind::RewardedVideo, "", "MissingIncome");

    const std::vector<std::map<std::string, std::string>> expected = {
        {{"time", "2026-05-01T12:34:56.789Z"},
         {"kind", "design"},
         {"name", "LevelDuration4"},
         {"value", "37.25"}},
        {{"time", "2026-05-01T12:34:56.789Z"},
         {"kind", "progression"},
         {"name", "Complete:3"},
         {"status", "Complete"},
         {"level", "3"}},
        {{"time", "2026-05-01T12:34:56.789Z"},
         {"kind", "ad"},
         {"name", "Clicked:RewardedVideo"},
         {"action", "Clicked"},
         {"adType", "RewardedVideo"},
         {"network", ""},
         {"placement", "MissingIncome"}},
    };
    const std::vector<std::string> lines = ReadLines(dir.path + "/analytics.jsonl");
    // Stops the test on a count mismatch, since the loop indexes expected by line number.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto object = FlatJson::Parse(lines[i]);
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(*object, expected[i]);
    }
}

// Writes awkward names and reads them back through the parser. Text that is valid UTF-8 must
// return unchanged, while each byte that can't be part of a valid sequence comes back as its own
// U+FFFD.
TEST_F(AnalyticsServiceTest, StringsAreEscapedSoEveryLineStaysValidJson) {
    struct Case {
        std::string name;
        std::string readBack;
    };
    // The NUL is appended as a std::string of length one, because a plain literal would be cut off
    // at it. The surrogate row has three bad bytes, ED A0 80, and so expects three replacements.
    const std::vector<Case> cases = {
        {"Rewarded:\"Quoted\":1", "Rewarded:\"Quoted\":1"},
        {"back\\slash", "back\\slash"},
        {"two\nlines\r\n", "two\nlines\r\n"},
        {"tab\tbell\x07 nul" + std::string(1, '\0') + "end",
         "tab\tbell\x07 nul" + std::string(1, '\0') + "end"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},    // valid UTF-8 kept
        {"bad\xff byte", "bad\xef\xbf\xbd byte"},                    // becomes U+FFFD
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},            // truncated sequence
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},  // never a '/'
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    AnalyticsService analytics(dir.path);
    for (const Case& c : cases) {
        analytics.NewDesignEvent(c.name, 0.0f);
    }
    const std::vector<std::string> lines = ReadLines(dir.path + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), cases.size()) << "a newline inside a name must not split its line";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto object = FlatJson::Parse(lines[i]);
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(object->at("name"), cases[i].readBack);
    }
}

// Covers the number format directly, then the one value JSON can't express as a number. The float
// nearest 0.1 must print as 0.1, not with its full decimal expansion. 16777217 is 2^24 + 1, which
// a float can't hold, so the literal is already 16777216 before formatting.
TEST_F(AnalyticsServiceTest, ValuesAreTheShortestNumberThatReadsBackAsTheFloat) {
    struct Case {
        float value;
        const char* written;
    };
    const Case cases[] = {{0.0f, "0"},
                          {37.25f, "37.25"},
                          {0.1f, "0.1"},
                          {-2.5f, "-2.5"},
                          {1e20f, "1e+20"},
                          {16777217.0f, "16777216"},
                          {1.0f / 3.0f, "0.33333334"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsService::FormatJsonNumber(c.value), c.written);
    }
    AnalyticsService analytics(dir.path);
    // JSON has no NaN, so the line must carry null to stay parseable.
    analytics.NewDesignEvent("NotANumber", std::nanf(""));
    const auto object = FlatJson::Parse(ReadLines(dir.path + "/analytics.jsonl").at(0));
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->at("value"), "null");
}

TEST_F(AnalyticsServiceTest, TakeRecentEventsDrainsWhatWasRecordedSinceTheLastTake) {
    AnalyticsService analytics(dir.path);
    analytics.NewDesignEvent("WorldMapOpened", 0.0f);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "0");
    std::vector<AnalyticsEvent> taken = analytics.TakeRecentEvents();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].name, "WorldMapOpened");
    EXPECT_EQ(taken[1].kind, "progression");
    // The event in memory holds exactly the text of its log line, without the newline.
    EXPECT_EQ(taken[1].json, ReadLines(dir.path + "/analytics.jsonl").at(1));
    // Taking empties the list, so a second take with nothing recorded in between returns nothing.
    EXPECT_TRUE(analytics.TakeRecentEvents().empty());

    analytics.NewDesignEvent("Again", 1.0f);
    taken = analytics.TakeRecentEvents();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].name, "Again");
    EXPECT_EQ(ReadLines(dir.path + "/analytics.jsonl").size(), 3u) << "the log keeps everything";
}

TEST_F(AnalyticsServiceTest, AnUnfinishedLastLineIsClosedAndEarlierLinesAreKept) {
    const std::string path = dir.path + "/analytics.jsonl";
    {
        // The inner scope closes the stream, putting the bytes in the file before the service
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out << "{\"kind\":\"design\"}\n{\"time\":\"2026-01-0";  // a run that died mid-write
    }
    AnalyticsService analytics(dir.path);
    analytics.NewDesignEvent("AfterTheCrash", 0.0f);
    const std::vector<std::string> lines = ReadLines(path);
    // The service has to end the broken line before adding its own; otherwise the new event would
    // be glued onto the fragment and there would be two lines, the second unreadable. The fragment
    // itself stays as it was.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"kind\":\"design\"}");
    EXPECT_EQ(lines[1], "{\"time\":\"2026-01-0");
    ASSERT_TRUE(FlatJson::Parse(lines[2]).has_value());
    EXPECT_EQ(FlatJson::Parse(lines[2])->at("name"), "AfterTheCrash");
}

TEST_F(AnalyticsServiceTest, AnUnwritableLogIsReportedOnceAndEventsStayInMemory) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    // A data directory that is a plain file, so no log can be created under it; and a log that
    // opens but whose every write fails (a full disk).
    const std::string blocker = dir.path + "/not-a-dir";
    std::ofstream(blocker) << "x";
    const std::string fullDisk = dir.path + "/full";
    fs::create_directory(fullDisk);
    // On Linux, opening /dev/full for writing succeeds and each write to it fails with "no space
    // left", so this reaches the write error and not the open error.
    fs::create_symlink("/dev/full", fullDisk + "/analytics.jsonl");
    for (const std::string& dataDir : {blocker, fullDisk}) {
        SCOPED_TRACE(dataDir);
        // Capturing starts before construction, so a report made while opening the log is caught
        // as well as one made at the first write.
        testing::internal::CaptureStderr();
        AnalyticsService analytics(dataDir);
        analytics.NewDesignEvent("One", 1.0f);
        analytics.NewDesignEvent("Two", 2.0f);
        const std::string reported = testing::internal::GetCapturedStderr();
        const std::string prefix = "plinkwell: analytics: cannot write " + dataDir;
        EXPECT_EQ(reported.find(prefix), 0u) << reported;
        // The search starts at index 1 to step over the prefix expected at index 0; any further
        // hit would be a second report.
        EXPECT_EQ(reported.find("plinkwell", 1), std::string::npos) << "once: " << reported;
        EXPECT_TRUE(analytics.IsInitialized());
        // Both events are still available even though neither reached a file.
        EXPECT_EQ(analytics.TakeRecentEvents().size(), 2u);
    }
}

TEST_F(AnalyticsServiceTest, InMemoryItRecordsAndWithoutAPublishedServiceItIsAnError) {
    {
        AnalyticsService analytics("");  // memory only, as with an in-memory save store
        AnalyticsService::SetCurrent(&analytics);
        AnalyticsService::Get().NewDesignEvent("Kept", 0.0f);
        EXPECT_EQ(analytics.TakeRecentEvents().size(), 1u);
        EXPECT_TRUE(analytics.LogPath().empty());
    }
    // The published service was destroyed with the scope above, so Get must throw instead of
    // handing out a reference to a dead object.
    EXPECT_THROW(AnalyticsService::Get(), std::logic_error);
}

// Microseconds are cut to milliseconds by rounding down, so 789999 past the second prints as .789.
// For -1 that means -1 ms, the last millisecond of 1969; rounding toward zero would wrongly give
// the epoch itself.
TEST(AnalyticsFormat, UtcTimesHaveMillisecondsAndFloorBeforeTheEpoch) {
    EXPECT_EQ(AnalyticsService::FormatUtc(Timestamp{0}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(AnalyticsService::FormatUtc(Timestamp{1777638896789999}), "2026-05-01T12:34:56.789Z");
    EXPECT_EQ(AnalyticsService::FormatUtc(Timestamp{-1}), "1969-12-31T23:59:59.999Z");
}

TEST_F(AnalyticsServiceTest, TheLogIsRotatedWithinABoundAndNoLineOfTheCurrentFileIsLost) {
    const std::string path = dir.path + "/analytics.jsonl";
    constexpr int Events = 400;
    {
        // A limit of 4096 bytes with lines of roughly 80 bytes fills a file after about 50 events,
        // so 400 events force many rotations and push the oldest lines out. The scope ends the
        // service before the files are read.
        AnalyticsService analytics(dir.path, 4096);
        for (int i = 0; i < Events; ++i) {
            analytics.NewDesignEvent("Event" + std::to_string(i), static_cast<float>(i));
        }
    }
    // The newest lines, oldest file first: what is kept is one unbroken, complete run of events
    // ending with the last one.
    std::vector<std::string> kept;
    // A higher number means an older file, so this order yields the events oldest first.
    for (const char* name :
         {"analytics.3.jsonl", "analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"}) {
        const std::string file = dir.path + "/" + name;
        ASSERT_TRUE(fs::exists(file)) << name;
        // The 200 bytes of slack leave room for a file to pass the limit by about one line.
        EXPECT_LE(fs::file_size(file), 4096u + 200u) << name;
        for (const std::string& line : ReadLines(file)) {
            kept.push_back(line);
        }
    }
    EXPECT_FALSE(fs::exists(dir.path + "/analytics.4.jsonl"));
    ASSERT_FALSE(kept.empty());
    // Works back from the number of lines kept: with 180 kept, the first must be Event220 and the
    // last Event399. A gap, repeat or swap anywhere breaks the match.
    const int first = Events - static_cast<int>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto parsed = FlatJson::Parse(kept[i]);
        ASSERT_TRUE(parsed.has_value()) << kept[i];
        EXPECT_EQ(parsed->at("name"), "Event" + std::to_string(first + static_cast<int>(i)));
    }
}

TEST_F(AnalyticsServiceTest, AFifoInPlaceOfTheLogNeverBlocksTheStart) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    ASSERT_EQ(mkfifo((dir.path + "/analytics.jsonl").c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader, and none exists here. The child
    // takes that risk, so a hang can't stall the whole test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the child blocks, SIGALRM kills it after 60 seconds, which the parent sees as death
        // by signal and reports as "blocked".
        alarm(60);
        testing::internal::CaptureStderr();
        AnalyticsService analytics(dir.path);
        analytics.NewDesignEvent("One", 1.0f);
        const std::string reported = testing::internal::GetCapturedStderr();
        // Leaves without running destructors or exit handlers, so the child neither tears down its
        // copy of the fixture nor continues into the parent's remaining tests. Exit code 0 means
        // the problem was reported and the event was kept in memory.
        _exit(reported.find("not a regular file") != std::string::npos &&
                      analytics.TakeRecentEvents().size() == 1
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "blocked" : "not reported");
}
