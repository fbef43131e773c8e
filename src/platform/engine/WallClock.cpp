#include "platform/engine/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace {

// A moved clock saturates at the ends of the timestamp range instead of overflowing.
int64_t AddMicros(int64_t micros, double seconds) {
    const int64_t step = Timestamp::FromUnixSeconds(seconds).unixMicros;
    int64_t sum = 0;
    if (__builtin_add_overflow(micros, step, &sum)) {
        return step > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

// Far beyond any clock a script or test means, and still finite and exact to the second.
constexpr double MaxOffsetSeconds = 1.0e13;

}  // namespace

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
    return Timestamp::FromUnixMicros(AddMicros(micros, offsetSeconds));
}

void WallClock::Advance(double seconds) {
    if (isPinned) {
        pinned = Timestamp::FromUnixMicros(AddMicros(pinned.unixMicros, seconds));
    } else if (!std::isnan(seconds)) {
        offsetSeconds += seconds;
        offsetSeconds = offsetSeconds > MaxOffsetSeconds    ? MaxOffsetSeconds
                        : offsetSeconds < -MaxOffsetSeconds ? -MaxOffsetSeconds
                                                            : offsetSeconds;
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
