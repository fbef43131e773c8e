// The standard library's steady clock as the platform clock, for headless runs and tests.
#pragma once

#include "platform/host/MonotonicClock.h"

class SteadyClock : public MonotonicClock {
public:
    double Seconds() override;
    void Sleep(double seconds) override;
};
