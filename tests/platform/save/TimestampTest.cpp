/*
 * Checks the conversion between floating-point Unix seconds and whole microseconds, and the
 * difference and order of such timestamps.
 */
#include "platform/save/Timestamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(Timestamp, FromUnixSecondsRoundsToTheMicrosecondAndNeverOverflows) {
    struct Case {
        double seconds;
        int64_t expectedMicros;
    };
    // 1.0000006 seconds are 1000000.6 microseconds and round up to 1000001. NaN becomes 0, and
    // values out of range stop at the nearer end of int64_t.
    const Case cases[] = {
        {0.0, 0},
        {1700000000.25, 1700000000250000},
        {1.0000004, 1000000},
        {1.0000006, 1000001},
        {-1.5, -1500000},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, INT64_MAX},
        {-1e300, INT64_MIN},
        {std::numeric_limits<double>::infinity(), INT64_MAX},
        {-std::numeric_limits<double>::infinity(), INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Timestamp::FromUnixSeconds(c.seconds).unixMicros, c.expectedMicros)
            << "seconds " << c.seconds;
    }
}

TEST(Timestamp, SecondsSinceIsSignedAndExactForRealisticDates) {
    const Timestamp left{1700000000000000};
    const Timestamp back{1700086400000001};  // one day and one microsecond later
    EXPECT_EQ(back.SecondsSince(left), 86400.000001);
    EXPECT_EQ(left.SecondsSince(back), -86400.000001);
    EXPECT_EQ(left.SecondsSince(left), 0.0);
    // The true difference is too large for int64_t, so subtracting as integers would overflow;
    // only the sign is checked.
    EXPECT_GT(Timestamp{INT64_MAX}.SecondsSince(Timestamp{INT64_MIN}), 0.0);
    EXPECT_LT(left, back);
    EXPECT_EQ(Timestamp::FromUnixSeconds(left.ToUnixSeconds()), left);
}
