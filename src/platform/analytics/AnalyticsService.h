// Local analytics: the game's design, progression and ad events, kept in a log in the data
// directory; nothing leaves the machine.
//
// The log is "analytics.jsonl": UTF-8 text, one JSON object per line, appended and flushed per
// event, keys always in this order:
//   {"time":"2026-05-01T12:34:56.789Z","kind":"design","name":"LevelDuration4","value":37.25}
//   {"time":"...","kind":"progression","name":"Start:3","status":"Start","level":"3"}
//   {"time":"...","kind":"ad","name":"Clicked:RewardedVideo","action":"Clicked",
//    "adType":"RewardedVideo","network":"","placement":"MissingIncome"}
// "time" is the engine's UTC wall clock to the millisecond. "value" is the shortest decimal that
// reads back as the same float, written with '.' whatever the locale; NaN and infinities are null.
// Strings are JSON-escaped; bytes that are not valid UTF-8 are written as U+FFFD. A line left
// unfinished by a crash or a full disk is closed before the next one, so every other line parses.
//
// The log is rotated before it passes MaxLogBytes: it becomes "analytics.1.jsonl", older ones move
// up to "analytics.3.jsonl" and the oldest is dropped, so the logs stay within a few megabytes and
// no line of the file being written is lost. Only a regular file is opened, without blocking.
//
// When the log cannot be written, that is reported once on stderr and the events are still kept
// in memory; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

enum class ProgressionStatus { Start, Complete, Fail };

enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };

enum class AdKind { RewardedVideo, Interstitial };

class AnalyticsService {
public:
    static constexpr const char* LogFileName = "analytics.jsonl";
    // The most events kept for TakeRecentEvents; older ones are dropped from memory (never from
    // the log) when nothing takes them.
    static constexpr std::size_t MaxRecentEvents = 10000;
    static constexpr std::uintmax_t MaxLogBytes = 1024 * 1024;
    static constexpr int KeptOldLogs = 3;

    // Logs to dataDir/analytics.jsonl, creating the directory if needed. An empty dataDir (a
    // save store living in memory) keeps the events in memory only.
    // maxLogBytes is the size at which the log is rotated.
    explicit AnalyticsService(const std::string& dataDir, std::uintmax_t maxLogBytes = MaxLogBytes);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // The published service (the session's); with none, throws std::logic_error. Destroying the
    // current service unpublishes it.
    static AnalyticsService& Get();
    static void SetCurrent(AnalyticsService* service);

    bool IsInitialized() const { return isInitialized; }

    void NewDesignEvent(const std::string& name, float value);
    void NewProgressionEvent(ProgressionStatus status, const std::string& level);
    void NewAdEvent(AdAction action, AdKind kind, const std::string& network,
                    const std::string& placement);

    // The events recorded since the last call, oldest first.
    std::vector<AnalyticsEvent> TakeRecentEvents();

    // Empty when logging to memory only.
    const std::string& LogPath() const { return logPath; }

    // The enumerator names, letter for letter, as the log writes them.
    static const char* ToString(ProgressionStatus status);
    static const char* ToString(AdAction action);
    static const char* ToString(AdKind kind);

    // A JSON string literal, quotes included, for any bytes.
    static std::string QuoteJson(const std::string& text);
    // A float as a JSON number ("null" for NaN and infinities), independent of the locale.
    static std::string FormatJsonNumber(float value);
    // "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string FormatUtc(Timestamp time);

private:
    void Record(AnalyticsEvent event);
    void OpenLog();
    void Append(const std::string& line);
    void RotateIfFull();
    void ReportOnce(const std::string& problem);

    bool isInitialized = false;
    std::string logPath;
    std::FILE* log = nullptr;
    bool mayEndInPartialLine = false;
    std::uintmax_t logBytes = 0;
    std::uintmax_t rotateAtBytes = MaxLogBytes;
    bool hasReported = false;
    std::deque<AnalyticsEvent> recent;

    static AnalyticsService* current;
};
