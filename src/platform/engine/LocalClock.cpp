/*
 * Gives the pinned time if there is one, otherwise the wall clock's second converted to local time
 * and cached until that second changes.
 */
#include "platform/engine/LocalClock.h"

#include <ctime>

#include "platform/engine/WallClock.h"

bool LocalClock::isPinned = false;
LocalTime LocalClock::pinned{};
bool LocalClock::hasLastRead = false;
std::int64_t LocalClock::lastReadSecond = 0;
LocalTime LocalClock::lastRead{};

LocalTime LocalClock::Now() {
    if (isPinned) {
        return pinned;
    }
    // Drops the fraction: 1999999 microseconds is still second 1.
    const std::int64_t second = WallClock::Now().unixMicros / 1000000;
    // Clocks ask every frame; the zone's conversion is done once per second of the wall clock.
    if (hasLastRead && second == lastReadSecond) {
        return lastRead;
    }
    const std::time_t seconds = static_cast<std::time_t>(second);
    std::tm local{};
    // A failed conversion yields 0:00:00 and is not cached, so the next call tries again.
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    hasLastRead = true;
    lastReadSecond = second;
    lastRead = {local.tm_hour, local.tm_min, local.tm_sec};
    return lastRead;
}

void LocalClock::Set(LocalTime now) {
    isPinned = true;
    pinned = now;
}

void LocalClock::Reset() {
    isPinned = false;
    pinned = {};
    ForgetZone();
}

void LocalClock::ForgetZone() {
    // Clearing the flag is enough, as the cached values are read only while it is set.
    hasLastRead = false;
}
