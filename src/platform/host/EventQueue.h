// An event source that hands on what was pushed into it: the web page's callbacks, the screenshot
// runner's tap, headless runs (which push nothing) and tests.
#pragma once

#include <vector>

#include "platform/host/EventSource.h"

class EventQueue : public EventSource {
public:
    void Push(const PlatformEvent& event) { pending.push_back(event); }
    void Poll(std::vector<PlatformEvent>& out) override;
    bool IsEmpty() const { return pending.empty(); }

private:
    std::vector<PlatformEvent> pending;
};
