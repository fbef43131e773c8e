// The platform's steady clock: seconds that only move forward, for measuring frames and spacing
// the save's background work. The UTC wall clock is another thing (WallClock).
#pragma once

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double Seconds() = 0;
    // Gives the processor away for about this long (a frame-rate limit); a platform whose page
    // schedules the frames itself does nothing.
    virtual void Sleep(double /*seconds*/) {}
};
