// SDL's performance counter as the platform clock; sleeping is SDL's delay, in whole milliseconds.
#pragma once

#include "platform/host/MonotonicClock.h"

class SdlClock : public MonotonicClock {
public:
    double Seconds() override;
    void Sleep(double seconds) override;
};
