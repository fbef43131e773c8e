/*
 * Feeds sequences of window events to a WindowPresence and checks when it counts the player as
 * away, and what that does to reminders and to the money for the time away. Every case launches a
 * game of its own, sends the events that cover the window, moves the wall clock on by an hour and
 * sends the events that uncover it. The fixture publishes a NotificationService over a recording
 * backend, so the reminders scheduled on leaving can be counted.
 */
#include "platform/engine/WindowPresence.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/CoreLoopFixture.h"
#include "platform/notifications/NotificationService.h"
#include "platform/notifications/RecordingNotificationBackend.h"

namespace {

using Event = WindowPresence::WindowEvent;

class WindowPresenceTest : public CoreLoopFixture {
protected:
    void SetUp() override {
        CoreLoopFixture::SetUp();
        notifications = std::make_unique<NotificationService>(
            std::make_unique<RecordingNotificationBackend>(true));
        NotificationService::SetCurrent(notifications.get());
    }
    void TearDown() override {
        // The game goes down while the service is still published. Only then is the current
        // pointer cleared, and that before the service is destroyed, so it never points at a dead
        // object.
        CoreLoopFixture::TearDown();
        NotificationService::SetCurrent(nullptr);
        notifications.reset();
    }
    // Counts every schedule request on record, so callers compare two counts. The cast holds
    // because SetUp made the backend of this type.
    std::size_t ScheduledReminders() {
        std::size_t count = 0;
        const auto& backend = static_cast<RecordingNotificationBackend&>(notifications->Backend());
        for (const auto& request : backend.Requests()) {
            count += request.kind == RecordingNotificationBackend::Request::Kind::Schedule ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<NotificationService> notifications;
};

// An hour passes between the events that come before and after it; the desktop loop steps the
// game only while the player is not away (ten seconds of frames stand for the hour).
TEST_F(WindowPresenceTest, OnlyAMinimisedOrHiddenWindowIsLeavingAndTheHourIsPaidOnce) {
    struct Case {
        const char* name;
        std::vector<Event> before;
        std::vector<Event> after;
        bool isAway;
        // With 2, the player is still away after the first event (1 < 2) and back after the
        // second; 0 means never away.
        std::size_t backAfter;  // how many of the events after the hour it takes to be back
    };
    const Case cases[] = {
        {"unfocused but visible", {Event::FocusLost}, {Event::FocusGained}, false, 0},
        {"minimised",
         {Event::FocusLost, Event::Minimised},
         {Event::Restored, Event::FocusGained},
         true,
         1},
        {"minimised, then the focus goes; restored after the focus comes",
         {Event::Minimised, Event::FocusLost},
         {Event::FocusGained, Event::Restored},
         true,
         2},
        {"hidden, focus never reported", {Event::Hidden}, {Event::Shown}, true, 1},
        {"hidden and minimised, shown last",
         {Event::Minimised, Event::Hidden},
         {Event::Restored, Event::Shown},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        WindowPresence presence(*engine);
        const std::size_t remindersBefore = ScheduledReminders();
        for (const Event event : c.before) {
            presence.OnWindowEvent(event);
        }
        EXPECT_EQ(presence.IsAway(), c.isAway);
        EXPECT_EQ(ScheduledReminders() - remindersBefore, c.isAway ? 3u : 0u);
        WallClock::Advance(3600.0);
        if (!presence.IsAway()) {
            Seconds(10.0f);
        }
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            presence.OnWindowEvent(c.after[i]);
            EXPECT_EQ(presence.IsAway(), i + 1 < c.backAfter)
                << "back only once every cover is gone";
        }
        EXPECT_EQ(gm().currentMissingMoney, c.isAway ? 450.0f : 0.0f)
            << "a window that played on pays nothing extra";
        EXPECT_EQ(ui().isWelcomeBackPopupOpen, c.isAway);
        // Holds for every case: coming back leaves none of the three reminders waiting.
        EXPECT_TRUE(notifications->Pending().empty());
        // The engine goes first, while its store still exists; the new store keeps this case's
        // progress out of the next.
        engine.reset();
        store = std::make_unique<SaveStore>("");
        SaveStore::SetCurrent(store.get());
    }
}

}  // namespace
