// One recorded analytics event, as kept in memory for scripts and tests and as written to the log.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/save/Timestamp.h"

struct AnalyticsEvent {
    Timestamp time;
    std::string kind;  // "design", "progression" or "ad"
    std::string name;
    float value = 0.0f;  // design events only
    // The kind's further fields in the order the line writes them, values as plain text.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string json;  // the line as written to the log, without its newline
};
