/*
 * Writes each line to standard error and keeps the latest 64 in memory, oldest first; a 65th line
 * pushes out the oldest.
 */
#include "platform/engine/DebugLog.h"

#include <cstdio>

namespace {
constexpr std::size_t KeptLines = 64;
}

std::vector<std::string> DebugLog::recent;

void DebugLog::Log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (recent.size() >= KeptLines) {
        recent.erase(recent.begin());
    }
    recent.push_back(line);
}

const std::vector<std::string>& DebugLog::GetRecent() {
    return recent;
}

void DebugLog::Clear() {
    recent.clear();
}
