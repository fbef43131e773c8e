// A date and time in UTC, kept as whole microseconds since 1970-01-01T00:00:00Z.
// A plain value: it never reads a clock; the engine's wall clock hands these out.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

struct Timestamp {
    int64_t unixMicros = 0;

    friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;

    static constexpr Timestamp FromUnixMicros(int64_t micros) { return Timestamp{micros}; }

    // Rounds to the nearest microsecond; NaN gives the epoch and out-of-range values clamp, so
    // a bad clock reading can never overflow into undefined behaviour.
    static Timestamp FromUnixSeconds(double seconds) {
        if (std::isnan(seconds)) {
            return Timestamp{0};
        }
        const double micros = std::round(seconds * 1e6);
        // 2^63 exactly; anything at or beyond it does not fit in int64_t.
        constexpr double limit = 9223372036854775808.0;
        if (micros >= limit) {
            return Timestamp{INT64_MAX};
        }
        if (micros < -limit) {
            return Timestamp{INT64_MIN};
        }
        return Timestamp{static_cast<int64_t>(micros)};
    }

    double ToUnixSeconds() const { return static_cast<double>(unixMicros) / 1e6; }

    // Negative when `earlier` is in fact later (a clock set back). Computed in double so that even
    // extreme values cannot overflow; exact for any date within a few centuries of now.
    double SecondsSince(Timestamp earlier) const {
        return (static_cast<double>(unixMicros) - static_cast<double>(earlier.unixMicros)) / 1e6;
    }
};
