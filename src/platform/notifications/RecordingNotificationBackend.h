// A notifications backend that only records what it was asked, for headless runs and tests.
#pragma once

#include <string>
#include <vector>

#include "platform/notifications/NotificationBackend.h"

class RecordingNotificationBackend : public NotificationBackend {
public:
    struct Request {
        enum class Kind { Schedule, Cancel, CancelAll };
        Kind kind = Kind::Schedule;
        std::string id;
        std::string title;
        std::string body;
        double delaySeconds = 0.0;
    };

    // isAvailable false stands for a machine that cannot show reminders.
    explicit RecordingNotificationBackend(bool isAvailable = true) : isAvailable(isAvailable) {}

    bool Initialize() override { return isAvailable; }
    bool Schedule(const std::string& id, const std::string& title, const std::string& body,
                  double delaySeconds) override;
    bool Cancel(const std::string& id) override;
    bool CancelAll() override;

    const std::vector<Request>& Requests() const { return requests; }

private:
    bool isAvailable;
    std::vector<Request> requests;
};
