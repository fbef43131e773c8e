#include "platform/analytics/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one (stray
// continuation bytes, overlong forms, surrogates, code points above U+10FFFF, cut-off ends).
std::size_t ValidUtf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string Line(const AnalyticsEvent& event, bool hasValue) {
    std::string line = "{\"time\":";
    line += AnalyticsService::QuoteJson(AnalyticsService::FormatUtc(event.time));
    line += ",\"kind\":";
    line += AnalyticsService::QuoteJson(event.kind);
    line += ",\"name\":";
    line += AnalyticsService::QuoteJson(event.name);
    if (hasValue) {
        line += ",\"value\":";
        line += AnalyticsService::FormatJsonNumber(event.value);
    }
    for (const auto& [key, text] : event.fields) {
        line += ',';
        line += AnalyticsService::QuoteJson(key);
        line += ':';
        line += AnalyticsService::QuoteJson(text);
    }
    line += "}";
    return line;
}

}  // namespace

AnalyticsService* AnalyticsService::current = nullptr;

AnalyticsService::AnalyticsService(const std::string& dataDir, std::uintmax_t maxLogBytes)
    : isInitialized(true), rotateAtBytes(maxLogBytes) {
    if (!dataDir.empty()) {
        logPath = (std::filesystem::path(dataDir) / LogFileName).string();
        OpenLog();
    }
}

AnalyticsService::AnalyticsService(InertTag) {}

AnalyticsService::~AnalyticsService() {
    if (current == this) {
        current = nullptr;
    }
    if (log != nullptr) {
        std::fclose(log);
    }
}

AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService inert{InertTag{}};
    return current != nullptr ? *current : inert;
}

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
    event.time = WallClock::Now();
    event.json = Line(event, event.kind == "design");
    if (!logPath.empty()) {
        Append(event.json);
    }
    recent.push_back(std::move(event));
    if (recent.size() > MaxRecentEvents) {
        recent.pop_front();
    }
}

void AnalyticsService::OpenLog() {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(logPath).parent_path(), error);
    // Opened without blocking and only when it is a regular file: a FIFO under the log's name
    // would otherwise stall the start until something reads it.
    struct stat info {};
    if (stat(logPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ReportOnce("not a regular file");
        return;
    }
    const int fd =
        open(logPath.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportOnce(std::strerror(errno));
        return;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        ReportOnce("not a regular file");
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    logBytes = static_cast<std::uintmax_t>(info.st_size);
    // A line cut short by an earlier crash must not swallow the first line of this run.
    mayEndInPartialLine = false;
    if (info.st_size > 0) {
        char last = '\n';
        mayEndInPartialLine = pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
    }
    log = fdopen(fd, "ab");
    if (log == nullptr) {
        const int problem = errno;
        close(fd);
        ReportOnce(std::strerror(problem));
    }
}

void AnalyticsService::RotateIfFull() {
    if (log == nullptr || logBytes < rotateAtBytes) {
        return;
    }
    // Every line written so far is in the file being renamed; the oldest file goes.
    std::fclose(log);
    log = nullptr;
    const auto numbered = [&](int n) {
        return logPath.substr(0, logPath.size() - 6) + "." + std::to_string(n) + ".jsonl";
    };
    std::remove(numbered(KeptOldLogs).c_str());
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
    logBytes += text.size();
    if (isWritten && isFlushed) {
        mayEndInPartialLine = false;
        return;
    }
    const int problem = errno;
    // Part of the line may have reached the file; the next one starts on a line of its own.
    mayEndInPartialLine = true;
    std::clearerr(log);
    ReportOnce(std::strerror(problem));
}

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
    return "Undefined";
}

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
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else if (c >= 0x80) {
                    const std::size_t length = ValidUtf8Length(text, i);
                    if (length == 0) {
                        out += "\\ufffd";
                        ++i;
                    } else {
                        out.append(text, i, length);
                        i += length;
                    }
                    continue;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += "\"";
    return out;
}

std::string AnalyticsService::FormatJsonNumber(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // printf and strtof both follow the process locale, so the round trip agrees with itself;
    // the locale's decimal separator is then put back to '.' for JSON.
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    const std::string_view printed = text;
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && *point != '\0' && std::strcmp(point, ".") != 0) {
        const std::size_t at = printed.find(point);
        if (at != std::string_view::npos) {
            std::string result(printed.substr(0, at));
            result += '.';
            result += printed.substr(at + std::strlen(point));
            return result;
        }
    }
    return std::string(printed);
}

std::string AnalyticsService::FormatUtc(Timestamp time) {
    // Floor division, so that instants before 1970 still get a millisecond in [0, 999].
    std::int64_t millis = time.unixMicros / 1000;
    if (time.unixMicros % 1000 < 0) {
        --millis;
    }
    std::int64_t seconds = millis / 1000;
    int milli = static_cast<int>(millis % 1000);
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
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milli);
    return text;
}
