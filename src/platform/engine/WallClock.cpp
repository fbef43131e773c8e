#include "platform/engine/WallClock.h"

#include <chrono>

bool WallClock::isPinned = false;
Timestamp WallClock::pinned{};
double WallClock::offsetSeconds = 0.0;

Timestamp WallClock::Now() {
    if (isPinned) {
        return pinned;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return Timestamp::FromUnixMicros(micros + static_cast<int64_t>(offsetSeconds * 1e6));
}

void WallClock::Advance(double seconds) {
    if (isPinned) {
        pinned = Timestamp::FromUnixMicros(pinned.unixMicros + static_cast<int64_t>(seconds * 1e6));
    } else {
        offsetSeconds += seconds;
    }
}

void WallClock::Set(Timestamp now) {
    isPinned = true;
    pinned = now;
}

void WallClock::Reset() {
    isPinned = false;
    offsetSeconds = 0.0;
}
