// The rewarded-video service, served offline by house ads: after a short load a video is
// available; showing it plays a short full-screen clip about Plinkwell with a countdown and a close
// button. This class is the clip's state machine; the interface draws it from the state below.
//
// Events, declared first in the class, in the order a rewarded video raises them:
//   OnRewardedVideoAdStartedEvent(placement)   the clip is on screen (the game pauses here)
//   OnRewardedVideoAdRewardedEvent(reward)     the clip has played to its end: pay now
//   OnRewardedVideoAdEndedEvent()              the player closed the ad, from its end card or
//                                              cutting the clip short
//   OnRewardedVideoAdClosedEvent(placement)    the clip has left the screen
//   OnRewardedVideoAdShowFailedEvent(reason)   a show was asked for with no video available
//   OnRewardedVideoAdClickedEvent(placement)   the player tapped "Learn more" (nothing opens)
//   OnInterstitialAd...                        never raised: house ads serve no interstitials,
//                                              the events exist so the game's handlers can join
//
// A full watch raises started, then at the end of the countdown rewarded, then ended and closed
// when the player taps the close button on the end card. An early close raises ended and closed
// and never rewarded, so nothing is paid. The end card is part of the ad: a game that resumes on
// ended does not play on unseen under it. Rewarded comes first because that is how mobile ad
// networks report a rewarded video: the reward lands when playback completes, while the ad is
// still on screen, and a game that pays there can resume on ended or closed in any order.
// Rewarded is raised at most once per video.
//
// Delivery: every event is raised from Tick, on the main thread, never from inside a call made by
// the game (ShowRewardedVideo, Close, ClickThrough). A handler may therefore call back into the
// service freely, and started or a show failure arrives on the next frame, as a network's SDK
// delivers it after the show call has returned.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdOptions.h"
#include "platform/ads/AdReward.h"
#include "platform/engine/Event.h"

class AdService {
public:
    using RewardedVideoAdStarted = Event<std::string>;
    using RewardedVideoAdRewarded = Event<AdReward>;
    using RewardedVideoAdEnded = Event<>;
    using RewardedVideoAdClosed = Event<std::string>;
    using RewardedVideoAdShowFailed = Event<std::string>;
    using RewardedVideoAdClicked = Event<std::string>;
    using InterstitialAdOpened = Event<>;
    using InterstitialAdClosed = Event<>;
    using InterstitialAdShowFailed = Event<std::string>;
    using InterstitialAdClicked = Event<std::string>;

    static inline RewardedVideoAdStarted OnRewardedVideoAdStartedEvent;
    static inline RewardedVideoAdRewarded OnRewardedVideoAdRewardedEvent;
    static inline RewardedVideoAdEnded OnRewardedVideoAdEndedEvent;
    static inline RewardedVideoAdClosed OnRewardedVideoAdClosedEvent;
    static inline RewardedVideoAdShowFailed OnRewardedVideoAdShowFailedEvent;
    static inline RewardedVideoAdClicked OnRewardedVideoAdClickedEvent;
    static inline InterstitialAdOpened OnInterstitialAdOpenedEvent;
    static inline InterstitialAdClosed OnInterstitialAdClosedEvent;
    static inline InterstitialAdShowFailed OnInterstitialAdShowFailedEvent;
    static inline InterstitialAdClicked OnInterstitialAdClickedEvent;

    // Object names of the clip's two touch areas, drawn by the interface from this state.
    static constexpr const char* CloseButtonName = "adCloseButton";
    static constexpr const char* LearnMoreButtonName = "adLearnMoreButton";

    // Where the clip is. Loading becomes Ready when a load brings a video; Opening is a show
    // asked for whose started event comes with the next Tick.
    enum class State { Loading, Ready, Opening, Playing, Finished };

    explicit AdService(AdOptions options = {});
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The service the game talks to: the one published with SetCurrent (the session's); with
    // none, throws std::logic_error. The owner clears it (nullptr) before destroying its service;
    // destroying the current service clears it too.
    static AdService& Get();
    static void SetCurrent(AdService* service);

    // The default placement; the game passes no placement name.
    bool IsRewardedVideoAvailable() const { return state == State::Ready; }
    void ShowRewardedVideo();

    // Once per frame, with the frame's real length: loads and the clip run on unscaled time,
    // since the game sets the time scale to 0 while a video plays.
    void Tick(float unscaledDt);

    // The clip, for the interface.
    bool IsShowing() const { return state == State::Playing || state == State::Finished; }
    float SecondsLeft() const;
    bool CanClose() const;
    // The clip has played to its end and the reward is earned (the close button then reads
    // "Close" rather than "Skip").
    bool HasEarnedReward() const { return state == State::Finished; }
    // The close button; ignored while it is not shown (CanClose false).
    void Close();
    // The "Learn more" area; ignored unless the clip is showing.
    void ClickThrough();

    State GetState() const { return state; }
    const AdOptions& Options() const { return options; }
    // Loads finished so far, and how many of them brought a video.
    int LoadAttemptCount() const { return loadAttemptCount; }
    int FillCount() const { return fillCount; }

private:
    enum class NoticeKind { Started, ShowFailed, Clicked, Ended, Closed };
    struct Notice {
        NoticeKind kind;
        std::string text;
    };

    void RaiseNotice(const Notice& notice);
    bool DrawFill();

    AdOptions options;
    State state = State::Loading;
    double loadElapsed = 0.0;
    double clipElapsed = 0.0;
    bool hasStartedThisTick = false;
    std::vector<Notice> notices;
    std::mt19937_64 fillRandom;
    int loadAttemptCount = 0;
    int fillCount = 0;

    static AdService* current;
};
