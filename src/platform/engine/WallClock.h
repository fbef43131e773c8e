// The UTC wall clock. Only offline earnings and the time of leaving read it; everything that counts
// game time reads Time. Tests and scripts move it with Advance or pin it with Set.
#pragma once

#include "platform/save/Timestamp.h"

class WallClock {
public:
    static Timestamp Now();
    // Moves the clock by the given seconds (negative moves it back); it stops at the ends of the
    // timestamp range rather than overflowing.
    static void Advance(double seconds);
    // Pins the clock to a fixed time; it then moves only through Advance.
    static void Set(Timestamp now);
    static void Reset();

private:
    static bool isPinned;
    static Timestamp pinned;
    static double offsetSeconds;
};
