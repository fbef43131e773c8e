// Local reminders in the page: a web page cannot leave a reminder behind once its tab is closed,
// so this backend reports that it cannot deliver and the game schedules none.
#pragma once

#include "platform/notifications/NotificationBackend.h"

class WebNotificationBackend : public NotificationBackend {
public:
    bool Initialize() override { return false; }
    bool Schedule(const std::string&, const std::string&, const std::string&, double) override {
        return false;
    }
    bool Cancel(const std::string&) override { return false; }
    bool CancelAll() override { return false; }
};
