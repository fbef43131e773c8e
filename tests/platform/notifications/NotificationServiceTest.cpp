/*
 * Checks the rules NotificationService applies before and after it hands reminders to a backend:
 * ids, texts and delays are vetted, and a reminder counts as pending until its fire time and as
 * delivered from then on. A recording backend keeps each request that got through, so a test can
 * compare what the service says with what the backend was asked. Time comes from a WallClock fixed
 * at one instant, which tests move forward by hand. The last two tests build a service of their
 * own to cover a backend that cannot deliver and the published instance.
 */
#include "platform/notifications/NotificationService.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NativeOnly.h"
#include "platform/engine/WallClock.h"
#include "platform/notifications/RecordingNotificationBackend.h"

namespace {

using Request = RecordingNotificationBackend::Request;

constexpr Timestamp leftAt{1777638896000000};
constexpr double hour = 3600.0;
constexpr double day = 24.0 * hour;

// The instant that many seconds after the fixture's start. Seconds become whole microseconds, so
// After(90.5) adds 90500000. It counts from leftAt and not from the current clock, so a test that
// advances the clock has to add that time itself.
Timestamp After(double seconds) {
    return Timestamp::FromUnixMicros(leftAt.unixMicros + static_cast<int64_t>(seconds * 1e6));
}

class NotificationServiceTest : public testing::Test {
protected:
    // The clock is fixed before anything is scheduled, so that fire times can be compared exactly.
    // The recorder's address is taken before ownership moves to the service.
    void SetUp() override {
        WallClock::Set(leftAt);
        auto owned = std::make_unique<RecordingNotificationBackend>();
        recorder = owned.get();
        service = std::make_unique<NotificationService>(std::move(owned));
        service->Initialize();
    }
    // The clock is shared by the whole process, so it has to be put back for the tests that
    // follow.
    void TearDown() override { WallClock::Reset(); }

    // Schedules in order of fire time, which the tests rely on when they index the lists. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void ScheduleTheThreeReminders() {
        ASSERT_TRUE(service->Schedule("reminder-18h", "Water You Up To?",
                                      "Why not come play some Plinkwell to relax?", 18 * hour));
        ASSERT_TRUE(service->Schedule("reminder-3d", "Dew You Want To Help?",
                                      "Your droplets need help filling up the pool.", 3 * day));
        ASSERT_TRUE(service->Schedule("reminder-7d", "H20 is water, but what is H204?",
                                      "It's for filling up cups with your droplets!.", 7 * day));
    }

    // Keeps the order of the list, so that comparisons check the order as well as the members.
    static std::vector<std::string> Ids(const std::vector<PendingNotification>& list) {
        std::vector<std::string> ids;
        for (const PendingNotification& n : list) {
            ids.push_back(n.id);
        }
        return ids;
    }

    // Not owned: it points into the backend that the service holds and is valid as long as the
    // service is.
    RecordingNotificationBackend* recorder = nullptr;
    std::unique_ptr<NotificationService> service;
};

}  // namespace

TEST_F(NotificationServiceTest, ScheduledRemindersArePendingWithTheirTextAndFireTime) {
    ASSERT_TRUE(service->IsInitialized());
    ScheduleTheThreeReminders();
    const std::vector<PendingNotification> pending = service->Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].id, "reminder-18h");
    EXPECT_EQ(pending[0].title, "Water You Up To?");
    EXPECT_EQ(pending[0].body, "Why not come play some Plinkwell to relax?");
    EXPECT_EQ(pending[0].fireTime, After(18 * hour));
    EXPECT_EQ(pending[1].fireTime, After(3 * day));
    EXPECT_EQ(pending[2].fireTime, After(7 * day));

    ASSERT_EQ(recorder->Requests().size(), 3u);
    EXPECT_EQ(recorder->Requests()[2].kind, Request::Kind::Schedule);
    EXPECT_EQ(recorder->Requests()[2].body, "It's for filling up cups with your droplets!.");
    // The backend is given the delay in seconds, while the pending entry holds the instant worked
    // out from it.
    EXPECT_EQ(recorder->Requests()[2].delaySeconds, 7 * day);
}

TEST_F(NotificationServiceTest, CancelRemovesOneAndCancelAllRemovesEveryPendingReminder) {
    ScheduleTheThreeReminders();
    service->Cancel("reminder-3d");
    EXPECT_EQ(Ids(service->Pending()), (std::vector<std::string>{"reminder-18h", "reminder-7d"}));
    service->CancelAll();
    EXPECT_TRUE(service->Pending().empty());

    const std::vector<Request>& requests = recorder->Requests();
    // Three schedules come first, so the two cancellations are requests 3 and 4.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].kind, Request::Kind::Cancel);
    EXPECT_EQ(requests[3].id, "reminder-3d");
    EXPECT_EQ(requests[4].kind, Request::Kind::CancelAll);
}

TEST_F(NotificationServiceTest, SchedulingAPendingIdAgainReplacesIt) {
    ASSERT_TRUE(service->Schedule("reminder-18h", "Old", "old", 18 * hour));
    // The hour that passes shows that the new delay counts from the second call: 1 + 18 gives a
    // fire time of 19 hours after the start.
    WallClock::Advance(hour);
    ASSERT_TRUE(service->Schedule("reminder-18h", "New", "new", 18 * hour));
    const std::vector<PendingNotification> pending = service->Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].title, "New");
    EXPECT_EQ(pending[0].fireTime, After(19 * hour));
    // The order is schedule, cancel, schedule: the old reminder is withdrawn before the new one is
    // handed over.
    ASSERT_EQ(recorder->Requests().size(), 3u);
    EXPECT_EQ(recorder->Requests()[1].kind, Request::Kind::Cancel) << "the old one is withdrawn";
}

TEST_F(NotificationServiceTest, RemindersWhoseTimeHasComeAreDeliveredNotPending) {
    ScheduleTheThreeReminders();
    WallClock::Advance(4 * day);  // the player comes back after four days
    // Four days are past the 18 hours and the 3 days but short of the 7 days. No call tells the
    // service that a reminder fired; the clock alone moves it from one list to the other.
    EXPECT_EQ(Ids(service->Pending()), (std::vector<std::string>{"reminder-7d"}));
    EXPECT_EQ(Ids(service->Delivered()), (std::vector<std::string>{"reminder-18h", "reminder-3d"}));
    service->CancelAll();
    EXPECT_TRUE(service->Pending().empty());
    EXPECT_EQ(service->Delivered().size(), 2u) << "cancelling does not unsay a shown reminder";
}

TEST_F(NotificationServiceTest, DelaysAreClampedOrRefused) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    struct Case {
        double delay;
        bool isAccepted;
        // The delay after clamping, in seconds: -5 becomes 0 and 1e12 becomes the maximum. It
        // means nothing for a refused delay.
        double firesAfter;
    };
    const Case cases[] = {
        {90.5, true, 90.5},
        {-5.0, true, 0.0},
        {1e12, true, NotificationService::MaxDelaySeconds},
        {std::nan(""), false, 0.0},
        {std::numeric_limits<double>::infinity(), false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // Clears what the case before left pending. Delivered reminders stay, which is why the
        // newest entry of the list is the one looked at below.
        service->CancelAll();
        testing::internal::CaptureStderr();
        const bool isAccepted = service->Schedule("reminder", "T", "B", c.delay);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(isAccepted, c.isAccepted);
        // Clamping is silent; only a refusal, for NaN or infinity, is reported.
        EXPECT_EQ(reported.empty(), c.isAccepted) << reported;
        if (c.isAccepted) {
            // A reminder due at once counts as delivered straight away.
            const std::vector<PendingNotification> list =
                c.firesAfter > 0.0 ? service->Pending() : service->Delivered();
            ASSERT_FALSE(list.empty());
            EXPECT_EQ(list.back().fireTime, After(c.firesAfter));
            EXPECT_EQ(recorder->Requests().back().delaySeconds, c.firesAfter);
        }
    }
}

TEST_F(NotificationServiceTest, IdsOutsideLettersDigitsDashAndUnderscoreAreRefused) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    // Exactly at the limit and so accepted; one more character, in the list below, is refused.
    const std::string longest(NotificationService::MaxIdLength, 'a');
    for (const std::string& id :
         {std::string("a"), std::string("reminder-18h"), std::string("A_Z-09"), longest}) {
        EXPECT_TRUE(NotificationService::IsValidId(id)) << id;
    }
    // Holds shell syntax, path parts, a dot, a newline, non-ASCII bytes and quotes. The last one
    // is built with its length, 5, because a plain literal would end at the NUL and leave the
    // valid id "nul".
    const std::vector<std::string> refused = {"",
                                              longest + "a",
                                              "a b",
                                              "a;rm -rf ~",
                                              "$(reboot)",
                                              "`id`",
                                              "a|b",
                                              "a&b",
                                              "../x",
                                              "a/b",
                                              "x.timer",
                                              "line\n",
                                              "caf\xc3\xa9",
                                              "*",
                                              "a'b",
                                              "a\"b",
                                              "a\\b",
                                              std::string("nul\0x", 5)};
    for (const std::string& id : refused) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(NotificationService::IsValidId(id));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(service->Schedule(id, "T", "B", 60.0));
        // Cancel has to vet the id as well, since it too would pass it on to the backend.
        service->Cancel(id);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find("refused a reminder id"), std::string::npos);
        // Counting newlines also shows that the id ending in one does not break its report into an
        // extra line.
        EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 2)
            << "one line for the schedule, one for the cancel: " << reported;
        // Where char is signed, bytes from 0x80 up are negative and so below 0x20; there the check
        // covers the raw bytes of the non-ASCII id too.
        EXPECT_TRUE(std::none_of(reported.begin(), reported.end(), [](char c) {
            return c != '\n' && (c < 0x20 || c == 0x7F);
        })) << "control characters of a refused id are not echoed";
    }
    EXPECT_TRUE(recorder->Requests().empty()) << "nothing refused reached the backend";
    EXPECT_TRUE(service->Pending().empty());
}

TEST_F(NotificationServiceTest, TextWithANulCharacterIsRefused) {
    PLINKWELL_NATIVE_ONLY("reads what was reported on stderr");
    testing::internal::CaptureStderr();
    // The length 3 keeps the NUL inside the string. The title and the body are each tried with the
    // other one valid, so both must be checked.
    EXPECT_FALSE(service->Schedule("reminder", std::string("a\0b", 3), "B", 60.0));
    EXPECT_FALSE(service->Schedule("reminder", "T", std::string("a\0b", 3), 60.0));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_TRUE(recorder->Requests().empty());
}

TEST(NotificationService, ABackendThatCannotDeliverLeavesTheServiceUninitialisedAndIdle) {
    auto owned = std::make_unique<RecordingNotificationBackend>(false);
    RecordingNotificationBackend* recorder = owned.get();
    NotificationService service(std::move(owned));
    EXPECT_FALSE(service.IsInitialized());
    // Initialize does not throw when the backend cannot deliver. The service stays uninitialised,
    // and after that Schedule answers false and the cancels do nothing.
    service.Initialize();
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_FALSE(service.Schedule("reminder", "T", "B", 60.0));
    service.Cancel("reminder");
    service.CancelAll();
    EXPECT_TRUE(recorder->Requests().empty());
    EXPECT_TRUE(service.Pending().empty());
}

TEST(NotificationService, GetFollowsThePublishedServiceAndWithNoneIsAnError) {
    {
        NotificationService service(std::make_unique<RecordingNotificationBackend>());
        NotificationService::SetCurrent(&service);
        EXPECT_EQ(&NotificationService::Get(), &service);
    }
    // The service left scope and is no longer published, so Get throws and does not hand out a
    // dangling reference.
    EXPECT_THROW(NotificationService::Get(), std::logic_error);
    EXPECT_THROW(NotificationService(nullptr), std::invalid_argument);
}
