/*
 * Appends each request to one list in call order and reports success, even when Initialize has
 * answered false, since none of these three methods looks at isAvailable.
 */
#include "platform/notifications/RecordingNotificationBackend.h"

bool RecordingNotificationBackend::Schedule(const std::string& id, const std::string& title,
                                            const std::string& body, double delaySeconds) {
    requests.push_back({Request::Kind::Schedule, id, title, body, delaySeconds});
    return true;
}

bool RecordingNotificationBackend::Cancel(const std::string& id) {
    requests.push_back({Request::Kind::Cancel, id, {}, {}, 0.0});
    return true;
}

bool RecordingNotificationBackend::CancelAll() {
    requests.push_back({Request::Kind::CancelAll, {}, {}, {}, 0.0});
    return true;
}
