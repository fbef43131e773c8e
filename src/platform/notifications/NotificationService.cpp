/*
 * Checks each request to schedule or cancel a reminder, passes accepted ones to a backend and
 * keeps the lists that Pending and Delivered answer from. Until Initialize has run and the backend
 * has said yes, Schedule returns false and the cancels do nothing. An accepted reminder waits in
 * scheduled; when a later Schedule or cancel finds that its time has come, SettleDelivered moves
 * it to delivered. The two listing methods change nothing and tell due entries from waiting ones
 * by the clock at the time of the call.
 */
#include "platform/notifications/NotificationService.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/engine/WallClock.h"

namespace {

// An id as it may be shown in a report: a refused one can hold anything, terminal escapes too.
std::string Printable(const std::string& id) {
    std::string shown;
    for (const char c : id.substr(0, 80)) {
        // Holds for signed and unsigned char alike: a byte of 0x80 or more is negative in the one
        // and above 0x7F in the other, so it becomes '?' either way.
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return shown;
}

}  // namespace

NotificationService* NotificationService::current = nullptr;

NotificationService::NotificationService(std::unique_ptr<NotificationBackend> notificationBackend)
    : backend(std::move(notificationBackend)) {
    if (!backend) {
        throw std::invalid_argument("the notification service needs a backend");
    }
}

NotificationService::~NotificationService() {
    if (current == this) {
        current = nullptr;
    }
}

NotificationService& NotificationService::Get() {
    if (current == nullptr) {
        throw std::logic_error("the notification service used with none published");
    }
    return *current;
}

void NotificationService::SetCurrent(NotificationService* service) {
    current = service;
}

void NotificationService::Initialize() {
    if (!hasInitialized) {
        hasInitialized = true;
        isInitialized = backend->Initialize();
    }
}

bool NotificationService::Schedule(const std::string& id, const std::string& title,
                                   const std::string& body, double delaySeconds) {
    if (!isInitialized) {
        return false;
    }
    if (!IsValidId(id)) {
        Report("refused a reminder id (1 to 64 of A-Z a-z 0-9 _ -): \"" + Printable(id) + "\"");
        return false;
    }
    if (title.find('\0') != std::string::npos || body.find('\0') != std::string::npos) {
        Report("refused reminder " + id + ": its text holds a NUL character");
        return false;
    }
    if (!std::isfinite(delaySeconds)) {
        Report("refused reminder " + id + ": its delay is not a number of seconds");
        return false;
    }
    // Also bounds the arithmetic below: ten years is 315360000 seconds, about 3.2e14 microseconds,
    // which int64_t holds easily. NaN had to be refused first, since clamp would pass it through.
    const double delay = std::clamp(delaySeconds, 0.0, MaxDelaySeconds);

    // Comes before the search for the same id: a reminder already due moves to delivered and is
    // kept there, where it would otherwise be erased as if replaced.
    SettleDelivered();
    const auto same = [&](const PendingNotification& n) { return n.id == id; };
    if (std::any_of(scheduled.begin(), scheduled.end(), same)) {
        backend->Cancel(id);
        std::erase_if(scheduled, same);
    }
    if (!backend->Schedule(id, title, body, delay)) {
        return false;
    }
    const Timestamp now = WallClock::Now();
    // A clock moved to the end of its range must not overflow the fire time.
    int64_t fireMicros = 0;
    if (__builtin_add_overflow(now.unixMicros, static_cast<int64_t>(std::llround(delay * 1e6)),
                               &fireMicros)) {
        fireMicros = INT64_MAX;
    }
    scheduled.push_back({id, title, body, Timestamp::FromUnixMicros(fireMicros)});
    return true;
}

void NotificationService::Cancel(const std::string& id) {
    if (!isInitialized) {
        return;
    }
    if (!IsValidId(id)) {
        Report("refused a reminder id (1 to 64 of A-Z a-z 0-9 _ -): \"" + Printable(id) + "\"");
        return;
    }
    SettleDelivered();
    // Asked even if the id is not in scheduled, which knows nothing of reminders from an earlier
    // run.
    backend->Cancel(id);
    std::erase_if(scheduled, [&](const PendingNotification& n) { return n.id == id; });
}

void NotificationService::CancelAll() {
    if (!isInitialized) {
        return;
    }
    SettleDelivered();
    backend->CancelAll();
    scheduled.clear();
}

std::vector<PendingNotification> NotificationService::Pending() const {
    const Timestamp now = WallClock::Now();
    std::vector<PendingNotification> pending;
    for (const PendingNotification& n : scheduled) {
        if (n.fireTime > now) {
            pending.push_back(n);
        }
    }
    return pending;
}

std::vector<PendingNotification> NotificationService::Delivered() const {
    const Timestamp now = WallClock::Now();
    std::vector<PendingNotification> result = delivered;
    for (const PendingNotification& n : scheduled) {
        // The exact opposite of the test in Pending, so at a given instant an entry of scheduled
        // belongs to one list or the other. Due entries wait in scheduled until the next
        // SettleDelivered.
        if (n.fireTime <= now) {
            result.push_back(n);
        }
    }
    return result;
}

bool NotificationService::IsValidId(const std::string& id) {
    if (id.empty() || id.size() > MaxIdLength) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

void NotificationService::SettleDelivered() {
    // Reminders whose time has come were shown; cancelling later must not unsay that.
    const Timestamp now = WallClock::Now();
    // Both passes use the one reading of the clock. With a second reading, a reminder falling due
    // in between would be erased without having been copied to delivered.
    for (const PendingNotification& n : scheduled) {
        if (n.fireTime <= now) {
            delivered.push_back(n);
        }
    }
    std::erase_if(scheduled, [&](const PendingNotification& n) { return n.fireTime <= now; });
}

void NotificationService::Report(const std::string& message) const {
    std::fprintf(stderr, "plinkwell: notifications: %s\n", message.c_str());
    std::fflush(stderr);
}
