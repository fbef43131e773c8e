/*
 * Drives an AdService by hand, one tick of 1/60 s at a time, and checks its state and the events
 * it raises. A video loads for about 2 s, a show call queues it, the next tick starts it, and the
 * reward comes after 5 s of play. Show and close calls raise nothing themselves; their events
 * arrive in a later tick, so tests tick before they look. The events are static and shared by all
 * services, so handlers must leave them at the end of a test. The last test covers the parsing of
 * the ads flag.
 */
#include "platform/ads/AdService.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"

namespace {

// Length of one tick in seconds; 120 of them make the 2 s load and 300 make the 5 s clip.
constexpr float frame = 1.0f / 60.0f;

// Joins every event of the service and writes what arrives as one line each.
class EventLog {
public:
    // The handlers capture this, so a log has to stay at one address while it is subscribed.
    EventLog() {
        tokens.push_back(AdService::OnRewardedVideoAdStartedEvent.Subscribe(
            [this](std::string placement) { lines.push_back("started " + placement); }));
        tokens.push_back(
            AdService::OnRewardedVideoAdRewardedEvent.Subscribe([this](AdReward reward) {
                // Gives lines such as "rewarded Reward 1 DefaultRewardedVideo": name, amount,
                // placement.
                lines.push_back("rewarded " + reward.name + " " + std::to_string(reward.amount) +
                                " " + reward.placement);
            }));
        tokens.push_back(
            AdService::OnRewardedVideoAdEndedEvent.Subscribe([this] { lines.push_back("ended"); }));
        tokens.push_back(AdService::OnRewardedVideoAdClosedEvent.Subscribe(
            [this](std::string placement) { lines.push_back("closed " + placement); }));
        // Leaves out the text that comes with a failure, so the tests do not depend on its
        // wording.
        tokens.push_back(AdService::OnRewardedVideoAdShowFailedEvent.Subscribe(
            [this](std::string) { lines.push_back("failed"); }));
        tokens.push_back(AdService::OnRewardedVideoAdClickedEvent.Subscribe(
            [this](std::string placement) { lines.push_back("clicked " + placement); }));
    }
    // The events outlive the log and their handlers point into it, so they are left before it
    // goes. The indices match the six pushes in the constructor; change both together.
    ~EventLog() {
        tokens[0].Leave();
        tokens[1].Leave();
        tokens[2].Leave();
        tokens[3].Leave();
        tokens[4].Leave();
        tokens[5].Leave();
    }
    // Hands over the lines and leaves the list empty, so the next check sees only what arrived
    // since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    // Public so that a test can check that nothing arrived without emptying the log.
    std::vector<std::string> lines;

private:
    std::vector<Subscription> tokens;
};

// Adding 0.5 rounds to the nearest frame, where a plain cast could lose one when the float product
// lands just under a whole number. 1.9 s gives 114 ticks and 0.1 s gives 6, together the 120 of a
// full load.
void TickFor(AdService& ads, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        ads.Tick(frame);
    }
}

// Shows a video that is available and closes it as soon as the close button appears.
void WatchBriefly(AdService& ads) {
    ads.ShowRewardedVideo();
    // The show call only queues the video; this tick starts it.
    ads.Tick(frame);
    while (!ads.CanClose()) {
        ads.Tick(frame);
    }
    ads.Close();
    // Delivers ended and closed, which the close call itself does not raise.
    ads.Tick(frame);
}

// The fixed seed makes the sequence of filled and empty loads repeatable.
AdOptions RateOptions(float rate, std::uint64_t seed) {
    AdOptions options;
    options.fillMode = AdFillMode::Rate;
    options.fillRate = rate;
    options.fillSeed = seed;
    return options;
}

}  // namespace

// Brackets the load time from both sides: not ready after 114 ticks, ready after 6 more.
TEST(AdService, AVideoBecomesAvailableAfterTheLoadAndAgainAfterEachShow) {
    AdService ads;
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    TickFor(ads, 1.9f);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    TickFor(ads, 0.1f);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());

    ads.ShowRewardedVideo();
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "a video is shown once";
    TickFor(ads, 5.0f);
    ads.Close();
    // The new load starts after the close. Had it started with the show, the 5 s of watching would
    // have finished it and a video would be ready here.
    TickFor(ads, 1.9f);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "the next one needs its own load";
    TickFor(ads, 0.1f);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST(AdService, AFullWatchRaisesStartedRewardedEndedClosedInOrderAndOnce) {
    AdService ads;
    EventLog log;
    TickFor(ads, 2.0f);

    ads.ShowRewardedVideo();
    EXPECT_TRUE(log.lines.empty()) << "nothing is raised inside the show call";
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"started DefaultRewardedVideo"}));
    EXPECT_TRUE(ads.IsShowing());
    // The tick that starts the clip takes nothing off the countdown, so the full 5 s are left.
    EXPECT_FLOAT_EQ(ads.SecondsLeft(), 5.0f);

    // 294 ticks pass without a reward; the next 6 complete the 300 and bring it.
    TickFor(ads, 4.9f);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(ads.HasEarnedReward());
    TickFor(ads, 0.1f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"rewarded Reward 1 DefaultRewardedVideo"}));
    EXPECT_TRUE(ads.HasEarnedReward());
    EXPECT_TRUE(ads.IsShowing()) << "the clip waits for the player to close it";
    EXPECT_EQ(ads.SecondsLeft(), 0.0f);

    TickFor(ads, 10.0f);
    EXPECT_TRUE(log.lines.empty()) << "the reward is reported once; the end card is still the ad";
    ASSERT_TRUE(ads.CanClose());
    ads.Close();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(log.lines.empty()) << "nothing is raised inside the close call";
    // Ten seconds of ticks, far more than needed, so a second ended or closed would show up.
    TickFor(ads, 10.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ended", "closed DefaultRewardedVideo"}));
}

TEST(AdService, AnEarlyCloseRaisesEndedAndClosedButPaysNothing) {
    AdService ads;
    EventLog log;
    TickFor(ads, 2.0f);
    ads.ShowRewardedVideo();
    ads.Tick(frame);
    log.Take();

    TickFor(ads, 0.5f);
    EXPECT_FALSE(ads.CanClose()) << "the close button shows only after a moment";
    // Too early, so the call must leave no trace: the clip still shows after the next tick and no
    // event is logged.
    ads.Close();
    ads.Tick(frame);
    EXPECT_TRUE(ads.IsShowing()) << "a close before the button is there is ignored";
    EXPECT_TRUE(log.lines.empty());

    TickFor(ads, 1.0f);
    ASSERT_TRUE(ads.CanClose());
    ads.Close();
    TickFor(ads, 10.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ended", "closed DefaultRewardedVideo"}));
}

TEST(AdService, ShowingWithNoVideoAvailableRaisesShowFailedOnTheNextTick) {
    AdService ads;
    EventLog log;
    ads.ShowRewardedVideo();  // still loading
    EXPECT_TRUE(log.lines.empty());
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"failed"}));

    TickFor(ads, 2.0f);
    ads.ShowRewardedVideo();
    // Both requests are answered in the one tick below, in call order: started for the first,
    // failed for the second.
    ads.ShowRewardedVideo();  // the first one has not even started
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"started DefaultRewardedVideo", "failed"}));
    ads.ShowRewardedVideo();  // while playing
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(ads.IsShowing()) << "a failed second show leaves the playing clip alone";
}

TEST(AdService, HandlersCanCallBackIntoTheServiceWithoutReentrantEvents) {
    AdService ads;
    EventLog log;
    // Shows again from inside the closed event. The failure must come with the next tick and not
    // within the closed event, so WatchBriefly ends with three lines and "failed" follows alone.
    Subscription onClosed = AdService::OnRewardedVideoAdClosedEvent.Subscribe(
        [&](std::string) { ads.ShowRewardedVideo(); });  // no video loaded yet
    TickFor(ads, 2.0f);
    WatchBriefly(ads);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"started DefaultRewardedVideo", "ended",
                                                    "closed DefaultRewardedVideo"}));
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"failed"}));
    // The handler refers to the local service, so it is removed before that service is destroyed.
    onClosed.Leave();
}

TEST(AdService, LearnMoreRaisesClickedOnlyWhileTheClipShows) {
    AdService ads;
    EventLog log;
    ads.ClickThrough();
    TickFor(ads, 2.0f);
    ads.ClickThrough();
    ads.ShowRewardedVideo();
    ads.Tick(frame);
    log.Take();
    // Two clicks before one tick must give two lines; they are not merged.
    ads.ClickThrough();
    ads.ClickThrough();
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"clicked DefaultRewardedVideo",
                                                    "clicked DefaultRewardedVideo"}));
}

TEST(AdService, NeverModeNeverHasAVideo) {
    AdOptions options;
    options.fillMode = AdFillMode::Never;
    AdService ads(options);
    EventLog log;
    // 3600 ticks are 60 s.
    for (int i = 0; i < 60 * 60; ++i) {
        ads.Tick(frame);
        ASSERT_FALSE(ads.IsRewardedVideoAvailable());
    }
    // At about 2 s a load, some 30 attempts fit into the minute; 29 allows for one that ends just
    // past it.
    EXPECT_GE(ads.LoadAttemptCount(), 29) << "it keeps retrying the load";
    ads.ShowRewardedVideo();
    ads.Tick(frame);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"failed"}));
}

TEST(AdService, AFillRateGivesThatShareOfLoadsAndReplaysWithTheSameSeed) {
    struct Case {
        float rate;
        int minFills;
        int maxFills;
    };
    // At rate 0.5, 200 loads should fill about 100 times. The bounds lie 30 away, more than four
    // standard deviations of about 7. Rates 0 and 1 must be exact.
    const Case cases[] = {{0.0f, 0, 0}, {0.5f, 70, 130}, {1.0f, 200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        AdService ads(RateOptions(c.rate, 42));
        AdService replay(RateOptions(c.rate, 42));
        int shown = 0;
        while (ads.LoadAttemptCount() < 200) {
            ads.Tick(frame);
            replay.Tick(frame);
            // A filled video is shown at once so that the next load can begin. It is also counted,
            // which lets shown be compared with FillCount.
            if (ads.IsRewardedVideoAvailable()) {
                ++shown;
                WatchBriefly(ads);
            }
            if (replay.IsRewardedVideoAvailable()) {
                WatchBriefly(replay);
            }
        }
        EXPECT_EQ(ads.LoadAttemptCount(), 200);
        EXPECT_GE(ads.FillCount(), c.minFills);
        EXPECT_LE(ads.FillCount(), c.maxFills);
        EXPECT_EQ(ads.FillCount(), shown);
        EXPECT_EQ(replay.FillCount(), ads.FillCount()) << "the same seed fills the same loads";
    }
}

// Time is global, so it is reset at both ends of the test.
TEST(AdService, TheCountdownRunsOnUnscaledTimeWhileTheGameIsPaused) {
    Time::Reset();
    AdService ads;
    // The game pauses on started, as it does in play.
    Subscription pause = AdService::OnRewardedVideoAdStartedEvent.Subscribe(
        [](std::string) { Time::timeScale = 0.0f; });
    bool isRewarded = false;
    Subscription reward =
        AdService::OnRewardedVideoAdRewardedEvent.Subscribe([&](AdReward) { isRewarded = true; });

    // Time advances first, so the service receives the unscaled length of this frame and not of
    // the one before.
    const auto step = [&] {
        Time::Advance(frame);
        ads.Tick(Time::unscaledDeltaTime);
    };
    for (int i = 0; i < 120; ++i) {
        step();
    }
    ads.ShowRewardedVideo();
    step();
    ASSERT_EQ(Time::timeScale, 0.0f);
    const double pausedAt = Time::time;
    int frames = 0;
    float lastLeft = ads.SecondsLeft();
    // The limit of 1000 frames ends the test if the reward never comes.
    while (!isRewarded && frames < 1000) {
        step();
        ++frames;
        EXPECT_EQ(Time::deltaTime, 0.0f);
        EXPECT_LE(ads.SecondsLeft(), lastLeft);
        lastLeft = ads.SecondsLeft();
    }
    // The frame that started the clip was stepped before the count, so 5 s at 60 frames each give
    // exactly 300.
    EXPECT_EQ(frames, 300) << "5 s of real frames";
    EXPECT_EQ(Time::time, pausedAt) << "no game time passed";

    // Left in place, this handler would stop game time whenever a later test starts a video.
    pause.Leave();
    reward.Leave();
    Time::Reset();
}

TEST(AdService, GetFollowsThePublishedServiceAndWithNoneIsAnError) {
    {
        // The inner scope destroys the service before the call that must throw.
        AdService ads;
        AdService::SetCurrent(&ads);
        EXPECT_EQ(&AdService::Get(), &ads);
    }
    // The destroyed service unpublished itself; nothing stands in for it.
    EXPECT_THROW(AdService::Get(), std::logic_error);
}

// Accepted are the two lower-case words and numbers from 0 to 1. Out-of-range values, a decimal
// comma, trailing characters, nan and empty text are refused.
TEST(AdOptions, TheAdsFlagTakesAlwaysNeverOrAFillRate) {
    struct Case {
        const char* text;
        bool isAccepted;
        AdFillMode mode;
        float rate;
    };
    const Case cases[] = {
        {"always", true, AdFillMode::Always, 1.0f},
        {"never", true, AdFillMode::Never, 1.0f},
        {"0.5", true, AdFillMode::Rate, 0.5f},
        {".25", true, AdFillMode::Rate, 0.25f},
        {"0", true, AdFillMode::Rate, 0.0f},
        {"1", true, AdFillMode::Rate, 1.0f},
        {"1e-1", true, AdFillMode::Rate, 0.1f},
        {"", false, {}, 0.0f},
        {"1.5", false, {}, 0.0f},
        {"-0.1", false, {}, 0.0f},
        {"0,5", false, {}, 0.0f},
        {"0.5x", false, {}, 0.0f},
        {"nan", false, {}, 0.0f},
        {"Always", false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto options = AdOptions::FromFlag(c.text, error);
        // Asserted, because the checks below read through the optional.
        ASSERT_EQ(options.has_value(), c.isAccepted);
        if (c.isAccepted) {
            EXPECT_EQ(options->fillMode, c.mode);
            // The rate is compared in Rate mode only, so the 1.0 in the always and never rows is
            // not checked.
            if (c.mode == AdFillMode::Rate) {
                EXPECT_FLOAT_EQ(options->fillRate, c.rate);
            }
            EXPECT_TRUE(error.empty());
        } else {
            // A refusal must name the flag in its message.
            EXPECT_NE(error.find("--ads"), std::string::npos);
        }
    }
}
