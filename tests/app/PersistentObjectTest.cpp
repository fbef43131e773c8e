/*
 * Moves a settable clock and sends focus, pause and quit events to check the one object that
 * survives scene reloads. Leaving saves the time and, on a loss of focus, schedules reminders;
 * returning cancels them and pays for the time away. A launch is paid through its first frame,
 * using a saved time that is handed out only once. The last tests follow a stage change, where an
 * overlay has to cover the screen before the scene is rebuilt, and the rebuilt scene's own copy of
 * the object must have no effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TransitionOverlay.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/animation/Animator.h"
#include "platform/notifications/NotificationService.h"
#include "platform/notifications/RecordingNotificationBackend.h"
#include "platform/ui/Image.h"

namespace {

using Request = RecordingNotificationBackend::Request;

// Microseconds in a second, as a long long so that products with whole seconds are computed in at
// least 64 bits.
constexpr long long Micros = 1000000LL;

class PersistentObjectTest : public CoreLoopFixture {
protected:
    // The service has to be current before a test launches, because the first frame already sends
    // it a cancel.
    void SetUp() override {
        CoreLoopFixture::SetUp();
        UseNotifications(true);
    }
    // The base goes first, while the service still exists. The current pointer is then cleared
    // before the service it points to is destroyed.
    void TearDown() override {
        CoreLoopFixture::TearDown();
        NotificationService::SetCurrent(nullptr);
        notifications.reset();
    }

    // A device that can (or cannot) show reminders; it lasts across relaunches, as the system's
    // own scheduler does.
    void UseNotifications(bool isAvailable) {
        // Replacing the service also drops its recorded requests, so counts start again from zero.
        notifications = std::make_unique<NotificationService>(
            std::make_unique<RecordingNotificationBackend>(isAvailable));
        NotificationService::SetCurrent(notifications.get());
    }
    const std::vector<Request>& Requests() {
        // The cast holds because UseNotifications is the one place that installs a backend here,
        // and it installs this type.
        return static_cast<RecordingNotificationBackend&>(notifications->Backend()).Requests();
    }
    std::size_t CountRequests(Request::Kind kind) {
        std::size_t count = 0;
        for (const Request& request : Requests()) {
            count += request.kind == kind ? 1 : 0;
        }
        return count;
    }

    // Skips destroyed objects, which the scene may still list, so that a discarded copy is not
    // counted as a second one.
    int PersistentObjectsInScene() {
        int count = 0;
        for (const auto& object : engine->GetScene().GetObjects()) {
            if (object->GetComponent<PersistentObject>() != nullptr && !object->IsDestroyed()) {
                ++count;
            }
        }
        return count;
    }
    // The cast comes before the multiplication, so a fraction of a second is dropped.
    Timestamp SecondsAgo(double seconds) {
        return Timestamp::FromUnixMicros(WallClock::Now().unixMicros -
                                         static_cast<long long>(seconds) * Micros);
    }
    // Puts the level half a unit short of the goal, so that a single WaterAdded call completes the
    // stage, then asks for the next one. The reload itself comes only after the overlay's delay.
    void CompleteStageAndCollect() {
        gm().currentWaterLevel = gm().activeStage->waterLevelGoal - 0.5f;
        gm().WaterAdded(false);
        gm().LoadNextStage(false);
    }
    // Dereferences the instance, so a scene must have been loaded first.
    PersistentObject& persistent() { return *PersistentObject::Instance; }
    Image& overlayImage() { return *persistent().transitionGO->GetComponent<Image>(); }

    std::unique_ptr<NotificationService> notifications;
};

// --- The time of leaving and the offline earnings ---

TEST_F(PersistentObjectTest, TheFirstLaunchEverPaysNoOfflineEarnings) {
    Launch();
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
    EXPECT_FALSE(ui().isWelcomeBackPopupOpen);
}

// The saved time is loaded with the scene, before any frame. The first request gets it and clears
// isLoadedDateTime; from then on callers get the present time, so the same absence cannot be paid
// twice.
TEST_F(PersistentObjectTest, TheSavedTimeIsHandedOutOnceARunAndTheCurrentTimeAfterwards) {
    const Timestamp leftAt = SecondsAgo(7200.0);
    store->SaveTimestamp("savedDateTime", leftAt);
    Time::Reset();
    engine = std::make_unique<Engine>();
    GameScene::RegisterTemplates(engine->GetPool());
    // Only the persistent object: nothing asks for the time before the test does.
    engine->LoadScene([](Scene& scene) {
        // In the full game scene the upgrades would ask for the time at the first frame and use up
        // the one answer this test is about.
        GameObject& root = scene.CreateObject("PersistentObject");
        root.AddComponent<PersistentObject>();
    });
    EXPECT_TRUE(persistent().isLoadedDateTime);
    EXPECT_EQ(persistent().GetSavedDateTime(), leftAt);
    EXPECT_FALSE(persistent().isLoadedDateTime);
    WallClock::Advance(30.0);
    EXPECT_EQ(persistent().GetSavedDateTime(), WallClock::Now());
    EXPECT_EQ(persistent().GetSavedDateTime(), WallClock::Now());
}

TEST_F(PersistentObjectTest, TheTimeAwayIsPaidOnceAtTheNextLaunchAndCappedAtADay) {
    Launch();
    Relaunch(36000.0);  // 10 hours; spawn rate 2 s, income 1
    // The pay comes to an eighth per second at these values: a quarter of one income every 2 s.
    // Ten hours are 36000 s, which gives 4500.
    EXPECT_EQ(gm().currentMissingMoney, 4500.0f);
    EXPECT_TRUE(ui().isWelcomeBackPopupOpen);
    EXPECT_EQ(PersistentObject::Instance->GetSavedDateTime(), WallClock::Now())
        << "handed out once";
    ui().OnCollectMissingIncomeButtonPressed();
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);

    // Four days would give 43200, but only the first 86400 s count, which gives 10800.
    Relaunch(4 * 86400.0);
    EXPECT_EQ(gm().currentMissingMoney, 10800.0f);
}

// The game is not relaunched here, so the focus gain itself has to pay: 3600 s at an eighth each
// are 450. The saved time stays that of leaving, as returning does not write it.
TEST_F(PersistentObjectTest, ReturningAfterAnHourPaysTheHour) {
    Launch();
    engine->SendFocus(false);
    WallClock::Advance(3600.0);
    engine->SendFocus(true);
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
    EXPECT_TRUE(ui().isWelcomeBackPopupOpen);
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), SecondsAgo(3600.0));
}

TEST_F(PersistentObjectTest, TwoAbsencesBeforeCollectingAddUpAndAClockSetBackPaysNothing) {
    Launch();
    engine->SendFocus(false);
    WallClock::Advance(3600.0);
    engine->SendFocus(true);
    Frames(10);
    engine->SendFocus(false);
    WallClock::Advance(1800.0);
    engine->SendFocus(true);
    // The second absence is half as long, 1800 s, and adds its 225 to the uncollected 450.
    EXPECT_EQ(gm().currentMissingMoney, 450.0f + 225.0f);

    engine->SendFocus(false);
    // Ten minutes backwards would take away 75 if the negative time were paid out, so the sum must
    // stay at 675.
    WallClock::Advance(-600.0);
    engine->SendFocus(true);
    EXPECT_EQ(gm().currentMissingMoney, 675.0f);
}

// A launch offers two chances to pay, its focus gain and its first frame. If both paid, the hour
// would bring 900 instead of 450.
TEST_F(PersistentObjectTest, TheLaunchFocusPaysNothingAndASecondGainWithNoLossPaysNothingMore) {
    store->SaveTimestamp("savedDateTime", SecondsAgo(3600.0));
    Launch();  // the launch's focus gain comes before the first frame pays through the upgrades
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
    EXPECT_TRUE(persistent().appHasStarted);
    engine->SendFocus(true);  // the window announcing its focus once more
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
}

// The clock moves before each event, so every saved time can be told apart from the one before it.
TEST_F(PersistentObjectTest, SavesTheTimeOfLeavingOnPauseAndQuitToo) {
    Launch();
    WallClock::Advance(50.0);
    engine->SendPause(true);
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), WallClock::Now());
    WallClock::Advance(50.0);
    engine->SendPause(false);
    EXPECT_NE(store->LoadTimestamp("savedDateTime", {}), WallClock::Now())
        << "resuming saves nothing";
    engine->SendQuit();
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), WallClock::Now());
}

// --- Reminders ---

TEST_F(PersistentObjectTest, LeavingSchedulesTheThreeRemindersInOrderWithTheirTexts) {
    Launch();
    engine->SendFocus(false);
    struct Expected {
        double delaySeconds;
        const char* subtitle;
        const char* body;
    };
    const Expected expected[] = {
        {18.0 * 3600.0, "Water You Up To?", "Why not come play some Plinkwell to relax?"},
        {3.0 * 86400.0, "Dew You Want To Help?", "Your droplets need help filling up the pool."},
        {7.0 * 86400.0, "H20 is water, but what is H204?",
         "It's for filling up cups with your droplets!."},
    };
    // Filtered because the launch has already recorded a cancel, which would shift the indexes.
    std::vector<Request> scheduled;
    for (const Request& request : Requests()) {
        if (request.kind == Request::Kind::Schedule) {
            scheduled.push_back(request);
        }
    }
    ASSERT_EQ(scheduled.size(), 3u);
    const std::vector<PendingNotification> pending = notifications->Pending();
    ASSERT_EQ(pending.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scheduled[i].delaySeconds, expected[i].delaySeconds);
        EXPECT_EQ(scheduled[i].title, "Plinkwell");
        // The backend has no separate subtitle, so it is expected as the first line of the body.
        EXPECT_EQ(scheduled[i].body, std::string(expected[i].subtitle) + "\n" + expected[i].body);
        EXPECT_EQ(
            pending[i].fireTime,
            Timestamp::FromUnixMicros(WallClock::Now().unixMicros +
                                      static_cast<long long>(expected[i].delaySeconds) * Micros));
    }
}

TEST_F(PersistentObjectTest, ReturningCancelsEveryReminderAndNoMoreThanThreeArePending) {
    Launch();
    engine->SendFocus(false);
    WallClock::Advance(3600.0);
    engine->SendFocus(true);
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_EQ(gm().currentMissingMoney, 450.0f) << "the hour is paid as well";

    // A window system can report two losses in a row: the second replaces the first three.
    engine->SendFocus(false);
    WallClock::Advance(60.0);
    // Without a cancel before scheduling, this second loss would leave six reminders pending.
    engine->SendFocus(false);
    EXPECT_EQ(notifications->Pending().size(), 3u);
    engine->SendFocus(true);
    EXPECT_TRUE(notifications->Pending().empty());
}

// The new process gets its focus before its service is ready, so cancelling on focus alone would
// leave the 7-day reminder standing. The first frame has to do it.
TEST_F(PersistentObjectTest, ALaunchAfterFourDaysCancelsTheLastReminderAtItsFirstFrame) {
    Launch();
    EXPECT_EQ(CountRequests(Request::Kind::CancelAll), 1u) << "at the first frame";
    engine->SendFocus(false);
    engine->SendQuit();
    engine.reset();
    // Four days lie past the reminders at 18 hours and 3 days but short of the one at 7 days.
    WallClock::Advance(4 * 86400.0);
    EXPECT_EQ(notifications->Delivered().size(), 2u) << "18 hours and 3 days have come";
    EXPECT_EQ(notifications->Pending().size(), 1u);

    UseNotifications(true);  // the next run's service knows nothing of the last run's reminders
    Launch();
    ASSERT_EQ(CountRequests(Request::Kind::CancelAll), 1u)
        << "the launch's focus comes before the service is initialised; the first frame cancels";
    EXPECT_EQ(gm().currentMissingMoney, 10800.0f) << "four days paid once, as one day";
}

// Only a loss of focus schedules reminders; pausing and quitting save the time of leaving and
// nothing more.
TEST_F(PersistentObjectTest, PausingOrQuittingSchedulesNoReminders) {
    Launch();
    engine->SendPause(true);
    engine->SendPause(false);
    engine->SendQuit();
    EXPECT_EQ(CountRequests(Request::Kind::Schedule), 0u);
}

TEST_F(PersistentObjectTest, WithoutNotificationsLeavingStillSavesAndReturningStillPays) {
    // Has to come before the launch, so that the first frame already meets a service that cannot
    // show anything.
    UseNotifications(false);
    Launch();
    engine->SendFocus(false);
    EXPECT_EQ(store->LoadTimestamp("savedDateTime", {}), WallClock::Now());
    WallClock::Advance(3600.0);
    engine->SendFocus(true);
    EXPECT_EQ(gm().currentMissingMoney, 450.0f);
    EXPECT_TRUE(Requests().empty()) << "nothing cancelled or scheduled";
}

TEST_F(PersistentObjectTest, TheNotificationRecordCarriesTheGamesFields) {
    const PersistentObject::LocalNotification content =
        PersistentObject::PrepareNotificationContent("Sub", "Body");
    EXPECT_EQ(content.title, "Plinkwell");
    EXPECT_EQ(content.subtitle, "Sub");
    EXPECT_EQ(content.body, "Body");
    EXPECT_FALSE(content.badge.has_value());
    EXPECT_FALSE(content.categoryId.has_value());
    EXPECT_EQ(content.smallIcon, "YOUR_CUSTOM_SMALL_ICON");
    EXPECT_EQ(content.largeIcon, "YOUR_CUSTOM_LARGE_ICON");
    ASSERT_EQ(content.userInfo.size(), 3u);
    // std::get throws when the variant holds another type, so these lines check the type of each
    // entry as well as its value.
    EXPECT_EQ(std::get<std::string>(content.userInfo.at("string")), "OK");
    EXPECT_EQ(std::get<int>(content.userInfo.at("number")), 3);
    EXPECT_EQ(std::get<bool>(content.userInfo.at("bool")), true);
}

// --- The stage transition ---

TEST_F(PersistentObjectTest, TheSceneIsReloadedOnlyOnceTheOverlayCoversTheScreen) {
    Launch();
    PersistentObject* survivor = &persistent();
    GameObject* overlay = survivor->transitionGO;
    EXPECT_FALSE(overlay->IsActiveSelf());
    // The new manager may well be built where the old one was: watch the old one's life instead.
    const ObjectHandle before = gm().GetGameObject().GetHandle();
    CompleteStageAndCollect();
    EXPECT_TRUE(overlay->IsActiveSelf());
    EXPECT_TRUE(survivor->transitionAnim->IsTriggerSet("startTransition"));
    EXPECT_TRUE(survivor->IsTransitionPending());

    int frames = 0;
    float coverBeforeReload = 0.0f;
    // The cover is read before each frame, so after the loop it holds the last value seen while
    // the old scene still existed. The limit of 200 frames ends the loop if no reload ever comes.
    while (before && frames < 200) {
        coverBeforeReload = overlayImage().fillAmount;
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(before) << "the scene was loaded again";
    // Allows one and a half frames, as the reload can only happen on a whole frame.
    EXPECT_NEAR(frames / 60.0f, PersistentObject::LoadLevelDelay, 1.5f / 60.0f);
    EXPECT_EQ(coverBeforeReload, 1.0f) << "the old scene was hidden when it went";
    EXPECT_TRUE(overlay->IsActiveSelf());
    EXPECT_EQ(PersistentObject::Instance, survivor);

    Seconds(0.5f);
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_GT(overlayImage().fillAmount, 0.0f);
    EXPECT_LT(overlayImage().fillAmount, 1.0f) << "draining away";
    // Now 1.05 s after the reload the overlay must still be active, and 0.1 s later it must be
    // gone, which pins the moment of hiding between the two.
    Seconds(0.55f);
    EXPECT_TRUE(overlay->IsActiveSelf());
    Seconds(0.1f);
    EXPECT_FALSE(overlay->IsActiveSelf()) << "hidden 2.466 s after the start";
    EXPECT_EQ(gm().activeStage->GetGameObject().name, "S1");
}

TEST_F(PersistentObjectTest, AStageTransitionKeepsTheOneObjectAndPaysNothingForTheReload) {
    Launch();
    PersistentObject* survivor = &persistent();
    const std::size_t cancelsAtLaunch = CountRequests(Request::Kind::CancelAll);
    // Ten minutes pass without a loss of focus. If the rebuilt scene took them for an absence, it
    // would pay 75.
    WallClock::Advance(600.0);
    CompleteStageAndCollect();
    gm().TransitionToNextStage();  // a second request does not start a second reload
    Seconds(1.4f);
    EXPECT_EQ(PersistentObject::Instance, survivor);
    EXPECT_EQ(PersistentObjectsInScene(), 1);
    EXPECT_EQ(gm().currentStageNum, 1);
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
    EXPECT_EQ(CountRequests(Request::Kind::CancelAll), cancelsAtLaunch)
        << "the scene's copy never runs its first frame";
    // Long enough for a second reload to have come due, had the repeated request started one; the
    // stage number would then be past 1.
    Seconds(2.0f);
    EXPECT_EQ(gm().currentStageNum, 1) << "one reload only";
}

TEST_F(PersistentObjectTest, TheSceneCopyNeverLoadsTheSavedTime) {
    Launch();
    const Timestamp kept = persistent().savedDateTime;
    // Planted after the launch as bait: a copy that read it would change the kept time, and 50000
    // s would pay 6250.
    store->SaveTimestamp("savedDateTime", SecondsAgo(50000.0));
    CompleteStageAndCollect();
    Seconds(1.5f);
    EXPECT_EQ(persistent().savedDateTime, kept);
    EXPECT_FALSE(persistent().isLoadedDateTime);
    EXPECT_EQ(gm().currentMissingMoney, 0.0f);
}

// Needs no scene, since the cover is worked out from the state's name and the time spent in it.
TEST(TransitionOverlayTest, TheWaterCoversBeforeTheReloadAndDrainsBeforeTheOverlayHides) {
    const TransitionOverlay::Tuning& tuning = TransitionOverlay::Default;
    // Were covering slower than this delay, the player would see the scene being swapped. Were
    // draining slower than the next one, the overlay would vanish with water still on it.
    EXPECT_LT(tuning.coverSeconds, PersistentObject::LoadLevelDelay);
    EXPECT_LT(tuning.uncoverSeconds, PersistentObject::DisableTransitionDelay);
    struct Case {
        const char* state;
        float time;
        float cover;
    };
    // Both delays are longer than their animations, so those rows also check that the cover stays
    // at 1 or 0 once it gets there. At half the time it is half covered in either direction.
    const Case cases[] = {
        {"", 0.0f, 0.0f},
        {TransitionOverlay::CoveringState, 0.0f, 0.0f},
        {TransitionOverlay::CoveringState, tuning.coverSeconds / 2.0f, 0.5f},
        {TransitionOverlay::CoveringState, PersistentObject::LoadLevelDelay, 1.0f},
        {TransitionOverlay::UncoveringState, 0.0f, 1.0f},
        {TransitionOverlay::UncoveringState, tuning.uncoverSeconds / 2.0f, 0.5f},
        {TransitionOverlay::UncoveringState, PersistentObject::DisableTransitionDelay, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TransitionOverlay::CoverAt(c.state, c.time), c.cover)
            << c.state << " at " << c.time;
    }
}

}  // namespace
