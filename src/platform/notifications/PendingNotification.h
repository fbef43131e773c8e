// A local reminder that has been scheduled: what it will show and when, on the engine's wall clock.
#pragma once

#include <string>

#include "platform/save/Timestamp.h"

struct PendingNotification {
    std::string id;
    std::string title;
    std::string body;
    Timestamp fireTime;
};
