// Local reminders: schedules, cancels and lists the notifications the game leaves behind when the
// player goes away. A backend delivers them (the desktop's user timers, or a recorder headless);
// where it cannot, the service reports itself not initialised and schedules nothing.
//
// Ids are 1 to 64 characters of [A-Za-z0-9_-]: they become part of a system unit name, so
// anything else is refused (with a report on stderr). Scheduling an id that is pending replaces
// it. Delays are seconds from now; a negative one means now, one beyond ten years is cut to ten
// years, and a NaN or infinite one is refused. Titles and bodies cannot hold NUL characters.
//
// Pending lists what this run scheduled and has not cancelled, and whose time on the engine's
// wall clock is still ahead; reminders whose time has come count as delivered. Reminders left by an
// earlier run are not listed, but CancelAll reaches them where the backend keeps them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/NotificationBackend.h"
#include "platform/notifications/PendingNotification.h"

class NotificationService {
public:
    static constexpr std::size_t MaxIdLength = 64;
    static constexpr double MaxDelaySeconds = 10.0 * 365.0 * 24.0 * 3600.0;

    // The backend is required (null throws std::invalid_argument).
    explicit NotificationService(std::unique_ptr<NotificationBackend> backend);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // The published service (the session's); with none, throws std::logic_error. Destroying the
    // current service unpublishes it.
    static NotificationService& Get();
    static void SetCurrent(NotificationService* service);

    // Asks the backend once whether it can deliver; later calls keep that answer.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // False, scheduling nothing, when not initialised, for a refused argument, or when the
    // backend could not schedule it.
    bool Schedule(const std::string& id, const std::string& title, const std::string& body,
                  double delaySeconds);
    void Cancel(const std::string& id);
    void CancelAll();

    std::vector<PendingNotification> Pending() const;
    std::vector<PendingNotification> Delivered() const;

    static bool IsValidId(const std::string& id);

    NotificationBackend& Backend() { return *backend; }

private:
    void SettleDelivered();
    void Report(const std::string& message) const;

    std::unique_ptr<NotificationBackend> backend;
    bool hasInitialized = false;
    bool isInitialized = false;
    std::vector<PendingNotification> scheduled;
    std::vector<PendingNotification> delivered;

    static NotificationService* current;
};
