// The device's local time of day, for clocks shown in the scene. It reads the wall clock (so a
// moved wall clock moves it too) in the device's time zone; tests and scripts can pin it.
#pragma once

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

private:
    static bool isPinned;
    static LocalTime pinned;
};
