#include "platform/engine/LocalClock.h"

#include <ctime>

#include "platform/engine/WallClock.h"

bool LocalClock::isPinned = false;
LocalTime LocalClock::pinned{};

LocalTime LocalClock::Now() {
    if (isPinned) {
        return pinned;
    }
    const std::time_t seconds = static_cast<std::time_t>(WallClock::Now().unixMicros / 1000000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void LocalClock::Set(LocalTime now) {
    isPinned = true;
    pinned = now;
}

void LocalClock::Reset() {
    isPinned = false;
    pinned = {};
}
