// The device's local time of day, for clocks shown in the scene. It reads the wall clock (so a
// moved wall clock moves it too) in the device's time zone; tests and scripts can pin it.
#pragma once

#include <cstdint>

struct LocalTime {
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

class LocalClock {
public:
    static LocalTime Now();
    // Pins the time of day until Reset.
    static void Set(LocalTime now);
    static void Reset();
    // The time of one wall-clock second is worked out once; after the time zone was changed
    // (tzset), this makes the next read convert afresh.
    static void ForgetZone();

private:
    static bool isPinned;
    static LocalTime pinned;
    static bool hasLastRead;
    static std::int64_t lastReadSecond;
    static LocalTime lastRead;
};
