/*
 * Turns design, progression and ad events into JSON lines, appends them to a size-limited log file
 * and holds them in memory for pickup. The three public event methods fill in kind, name and
 * fields, then meet in Record, which stamps the time, builds the line, passes it to Append and
 * queues the event. Append rotates first when the log is full, and rotation reopens through
 * OpenLog, the same path the constructor takes. While log is null, writing is skipped and
 * recording in memory goes on. A service must be handed to SetCurrent before Get can return it.
 */
#include "platform/analytics/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/WallClock.h"
#include "platform/json/JsonWriter.h"

namespace {

// Strings go in already quoted. hasValue comes from the caller because a value of 0 cannot show
// whether the event carries one.
std::string Line(const AnalyticsEvent& event, bool hasValue) {
    JsonWriter json;
    json.Add("time", JsonWriter::Quote(AnalyticsService::FormatUtc(event.time)));
    json.Add("kind", JsonWriter::Quote(event.kind));
    json.Add("name", JsonWriter::Quote(event.name));
    if (hasValue) {
        json.Add("value", event.value);
    }
    for (const auto& [key, text] : event.fields) {
        json.Add(key.c_str(), JsonWriter::Quote(text));
    }
    return json.Close();
}

}  // namespace

AnalyticsService* AnalyticsService::current = nullptr;

AnalyticsService::AnalyticsService(const std::string& dataDir, std::uintmax_t maxLogBytes)
    : isInitialized(true), rotateAtBytes(maxLogBytes) {
    // An empty dataDir leaves logPath empty, which is what Record tests before writing.
    if (!dataDir.empty()) {
        logPath = (std::filesystem::path(dataDir) / LogFileName).string();
        OpenLog();
    }
}

AnalyticsService::~AnalyticsService() {
    // A service already replaced through SetCurrent must not unpublish its successor.
    if (current == this) {
        current = nullptr;
    }
    if (log != nullptr) {
        std::fclose(log);
    }
}

AnalyticsService& AnalyticsService::Get() {
    if (current == nullptr) {
        throw std::logic_error("the analytics service used with none published");
    }
    return *current;
}

// Keeps a bare pointer without taking ownership; null unpublishes.
void AnalyticsService::SetCurrent(AnalyticsService* service) {
    current = service;
}

void AnalyticsService::NewDesignEvent(const std::string& name, float value) {
    AnalyticsEvent event;
    event.kind = "design";
    event.name = name;
    event.value = value;
    Record(std::move(event));
}

void AnalyticsService::NewProgressionEvent(ProgressionStatus status, const std::string& level) {
    AnalyticsEvent event;
    event.kind = "progression";
    event.name = std::string(ToString(status)) + ":" + level;
    event.fields = {{"status", ToString(status)}, {"level", level}};
    Record(std::move(event));
}

void AnalyticsService::NewAdEvent(AdAction action, AdKind kind, const std::string& network,
                                  const std::string& placement) {
    AnalyticsEvent event;
    event.kind = "ad";
    event.name = std::string(ToString(action)) + ":" + ToString(kind);
    event.fields = {{"action", ToString(action)},
                    {"adType", ToString(kind)},
                    {"network", network},
                    {"placement", placement}};
    Record(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsService::TakeRecentEvents() {
    std::vector<AnalyticsEvent> taken(std::make_move_iterator(recent.begin()),
                                      std::make_move_iterator(recent.end()));
    recent.clear();
    return taken;
}

void AnalyticsService::Record(AnalyticsEvent event) {
    if (!isInitialized) {
        return;
    }
    // The time must be set before Line runs, since the line contains it.
    event.time = WallClock::Now();
    event.json = Line(event, event.kind == "design");
    if (!logPath.empty()) {
        // Has to come before the move below, which takes the event's strings away.
        Append(event.json);
    }
    recent.push_back(std::move(event));
    if (recent.size() > MaxRecentEvents) {
        recent.pop_front();
    }
}

void AnalyticsService::OpenLog() {
    // A failure to create the directory is not reported here; it is left to the open below to
    // reveal it.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(logPath).parent_path(), error);
    // Opened without blocking and only when it is a regular file: a FIFO under the log's name
    // would otherwise stall the start until something reads it.
    struct stat info {};
    if (stat(logPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ReportOnce("not a regular file");
        return;
    }
    // Read access is needed by the pread below, which looks at the last byte.
    const int fd =
        open(logPath.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportOnce(std::strerror(errno));
        return;
    }
    // The path may have come to name something else between stat and open, so the opened
    // descriptor is checked too.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        ReportOnce("not a regular file");
        return;
    }
    // Non-blocking mode was wanted for the open alone; later writes should wait as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Counts what earlier runs left in the file, so the size limit holds across restarts.
    logBytes = static_cast<std::uintmax_t>(info.st_size);
    // A line cut short by an earlier crash must not swallow the first line of this run.
    mayEndInPartialLine = false;
    if (info.st_size > 0) {
        char last = '\n';
        // For a 10-byte file this reads offset 9. A failed read counts as a complete last line.
        mayEndInPartialLine = pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
    }
    log = fdopen(fd, "ab");
    if (log == nullptr) {
        // fdopen takes over fd only on success, so it is closed by hand here; errno is saved first
        // because close may change it.
        const int problem = errno;
        close(fd);
        ReportOnce(std::strerror(problem));
    }
}

void AnalyticsService::RotateIfFull() {
    // The size is tested before the write, so a file can end past the limit by one line: with a
    // limit of 100, a 99-byte file still takes another.
    if (log == nullptr || logBytes < rotateAtBytes) {
        return;
    }
    // Every line written so far is in the file being renamed; the oldest file goes.
    std::fclose(log);
    // OpenLog can return without setting log, and Append must then find null rather than the
    // closed stream.
    log = nullptr;
    const auto numbered = [&](int n) {
        // Cuts the six characters of ".jsonl" and puts the number before them: analytics.jsonl
        // gives analytics.1.jsonl for n = 1.
        return logPath.substr(0, logPath.size() - 6) + "." + std::to_string(n) + ".jsonl";
    };
    std::remove(numbered(KeptOldLogs).c_str());
    // Highest number first: 2 moves to 3, then 1 to 2, so no file lands on one that has yet to
    // move. A number not in use yet makes its rename fail, which is ignored.
    for (int n = KeptOldLogs - 1; n >= 1; --n) {
        std::rename(numbered(n).c_str(), numbered(n + 1).c_str());
    }
    if (std::rename(logPath.c_str(), numbered(1).c_str()) != 0) {
        ReportOnce(std::string("cannot rotate: ") + std::strerror(errno));
    }
    OpenLog();
}

void AnalyticsService::Append(const std::string& line) {
    RotateIfFull();
    if (log == nullptr) {
        return;  // already reported
    }
    const std::string text = (mayEndInPartialLine ? "\n" : "") + line + "\n";
    const bool isWritten = std::fwrite(text.data(), 1, text.size(), log) == text.size();
    const bool isFlushed = std::fflush(log) == 0;
    // Counted in full even if the write failed, so the count may run ahead of the file until the
    // log is reopened.
    logBytes += text.size();
    if (isWritten && isFlushed) {
        mayEndInPartialLine = false;
        return;
    }
    const int problem = errno;
    // Part of the line may have reached the file; the next one starts on a line of its own.
    mayEndInPartialLine = true;
    // The stream stays open with its error flag cleared, and the next event tries to write again.
    std::clearerr(log);
    ReportOnce(std::strerror(problem));
}

// One flag covers opening, rotating and writing and is not reset, so a later problem of another
// sort stays silent.
void AnalyticsService::ReportOnce(const std::string& problem) {
    if (hasReported) {
        return;
    }
    hasReported = true;
    std::fprintf(stderr,
                 "plinkwell: analytics: cannot write %s: %s; events are kept in memory only\n",
                 logPath.c_str(), problem.c_str());
    std::fflush(stderr);
}

const char* AnalyticsService::ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Undefined";
}

// These words go into both the name and the action field of an ad event, so changing one changes
// the log's contents.
const char* AnalyticsService::ToString(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    return "Undefined";
}

const char* AnalyticsService::ToString(AdKind kind) {
    switch (kind) {
        case AdKind::RewardedVideo:
            return "RewardedVideo";
        case AdKind::Interstitial:
            return "Interstitial";
    }
    return "Undefined";
}

std::string AnalyticsService::QuoteJson(const std::string& text) {
    return JsonWriter::Quote(text);
}

std::string AnalyticsService::FormatJsonNumber(float value) {
    return JsonWriter::Number(value);
}

std::string AnalyticsService::FormatUtc(Timestamp time) {
    // Floor division, so that instants before 1970 still get a millisecond in [0, 999].
    std::int64_t millis = time.unixMicros / 1000;
    // Integer division truncates toward zero: -1 microsecond gives 0, which this lowers to -1
    // millisecond.
    if (time.unixMicros % 1000 < 0) {
        --millis;
    }
    std::int64_t seconds = millis / 1000;
    int milli = static_cast<int>(millis % 1000);
    // The same correction for seconds: -1 millisecond becomes second -1 and 999 milliseconds,
    // printed as 1969-12-31T23:59:59.999Z.
    if (milli < 0) {
        milli += 1000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[48];
    if (gmtime_r(&whole, &utc) == nullptr) {
        return "1970-01-01T00:00:00.000Z";
    }
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milli);
    return text;
}
