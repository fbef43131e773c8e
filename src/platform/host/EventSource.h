// Where a platform's input and window events come from: the session polls it at the start of
// every frame. A desktop source reads the window system; a web page's callbacks, headless runs and
// tests push into an EventQueue.
#pragma once

#include <vector>

#include "platform/host/PlatformEvent.h"

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends what happened since the last poll, oldest first.
    virtual void Poll(std::vector<PlatformEvent>& out) = 0;
    // Sleeps until something happens or the seconds have passed (a runner waiting while the
    // player is away). A source that cannot wait returns at once.
    virtual void WaitForEvent(double /*seconds*/) {}
};
