// The page's steady clock (performance.now, in seconds). The browser schedules the frames, so
// there is nothing to sleep for.
#pragma once

#include <emscripten.h>

#include "platform/host/MonotonicClock.h"

class WebClock : public MonotonicClock {
public:
    double Seconds() override { return emscripten_get_now() / 1000.0; }
};
