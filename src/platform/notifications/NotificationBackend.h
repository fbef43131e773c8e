// Where the notifications service sends reminders: the desktop's user timers, or a recorder for
// headless runs and tests. The service has checked every argument before a call reaches here.
#pragma once

#include <string>

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;

    // True when reminders can be delivered. May look at the system once, briefly; called once.
    virtual bool Initialize() = 0;
    // id matches [A-Za-z0-9_-]{1,64}; title and body hold no NUL; delaySeconds is finite, >= 0.
    virtual bool Schedule(const std::string& id, const std::string& title, const std::string& body,
                          double delaySeconds) = 0;
    virtual bool Cancel(const std::string& id) = 0;
    // Every reminder of the game, those of earlier runs included where the backend keeps them.
    virtual bool CancelAll() = 0;
};
