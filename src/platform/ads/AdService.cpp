/*
 * Moves one rewarded video at a time from Loading through Ready, Opening, Playing and Finished,
 * then back to Loading. ShowRewardedVideo, Close and ClickThrough only queue notices; Tick
 * delivers them first and then advances the timer of whichever state results. The reward skips the
 * queue, because Tick raises it directly when the clip's time runs out. Close changes the state at
 * once, ahead of its events, whereas a show reaches Playing only when its Started notice is
 * delivered.
 */
#include "platform/ads/AdService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/Random.h"

namespace {

// So that 120 frames of 1/60 s finish a load of 2 s despite rounding.
constexpr double slack = 1e-6;

// The timers rely on finite, non-negative lengths. Infinity becomes 0 as well, so such a load
// finishes on the first tick instead of never.
AdOptions Sanitised(AdOptions options) {
    const auto nonNegative = [](float seconds) {
        return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    };
    options.loadSeconds = nonNegative(options.loadSeconds);
    options.clipSeconds = nonNegative(options.clipSeconds);
    options.closeButtonDelaySeconds = nonNegative(options.closeButtonDelaySeconds);
    // Must come before the std::min below, which would hand a NaN first argument straight back.
    if (!(options.fillRate >= 0.0f)) {
        options.fillRate = 0.0f;  // NaN too
    }
    options.fillRate = std::min(options.fillRate, 1.0f);
    return options;
}

}  // namespace

AdService* AdService::current = nullptr;

AdService::AdService(AdOptions adOptions) : options(Sanitised(std::move(adOptions))) {
    if (options.fillMode == AdFillMode::Rate) {
        // Only Rate mode without a fillSeed takes a number from the engine's Random; the other
        // modes leave its stream untouched.
        const std::uint64_t seed = options.fillSeed
                                       ? *options.fillSeed
                                       : static_cast<std::uint64_t>(Random::Range(0, 0x7fffffff));
        fillRandom.seed(seed);
    }
}

AdService::~AdService() {
    // Destroying a service that is no longer the published one must not unpublish its replacement.
    if (current == this) {
        current = nullptr;
    }
}

AdService& AdService::Get() {
    if (current == nullptr) {
        throw std::logic_error("the ad service used with none published");
    }
    return *current;
}

void AdService::SetCurrent(AdService* service) {
    current = service;
}

void AdService::ShowRewardedVideo() {
    if (state == State::Ready) {
        // Leaving Ready at once makes a second call before the next Tick a show failure instead of
        // a second Started.
        state = State::Opening;
        notices.push_back({NoticeKind::Started, options.placement});
        return;
    }
    const bool isBusy = state == State::Opening || IsShowing();
    notices.push_back({NoticeKind::ShowFailed, isBusy ? "A rewarded video is already showing"
                                                      : "No rewarded video is available"});
}

float AdService::SecondsLeft() const {
    if (state != State::Playing) {
        return 0.0f;
    }
    const double left = static_cast<double>(options.clipSeconds) - clipElapsed;
    return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

bool AdService::CanClose() const {
    // The end card can be closed whatever the delay: with a delay of 8 s and a clip of 5 s,
    // closing becomes possible at 5 s.
    if (state == State::Finished) {
        return true;
    }
    return state == State::Playing &&
           clipElapsed + slack >= static_cast<double>(options.closeButtonDelaySeconds);
}

void AdService::Close() {
    if (!CanClose()) {
        return;
    }
    // The end card is part of the ad: playback is over only when the player closes it, early
    // or after the reward.
    notices.push_back({NoticeKind::Ended, {}});
    notices.push_back({NoticeKind::Closed, options.placement});
    // Changing state here makes a repeated Close in the same frame fail CanClose, so Ended and
    // Closed are queued once.
    state = State::Loading;
    loadElapsed = 0.0;
    clipElapsed = 0.0;
}

void AdService::ClickThrough() {
    if (IsShowing()) {
        notices.push_back({NoticeKind::Clicked, options.placement});
    }
}

void AdService::Tick(float unscaledDt) {
    const double dt = std::isfinite(unscaledDt) && unscaledDt > 0.0f ? unscaledDt : 0.0;
    hasStartedThisTick = false;

    // What the game asked for since the last tick, in the order it asked. Handlers may queue more;
    // those wait for the next tick.
    std::vector<Notice> due;
    // Swapping also keeps the loop valid, since handlers append to notices and not to the vector
    // being walked.
    due.swap(notices);
    for (const Notice& notice : due) {
        RaiseNotice(notice);
    }

    switch (state) {
        case State::Loading:
            loadElapsed += dt;
            if (loadElapsed + slack >= static_cast<double>(options.loadSeconds)) {
                // Reset whether or not a video came, so an empty load waits the full time again.
                // Excess time is dropped: with a 2 s load, a 5 s frame counts as one attempt.
                loadElapsed = 0.0;
                ++loadAttemptCount;
                if (DrawFill()) {
                    ++fillCount;
                    state = State::Ready;
                }
            }
            break;
        case State::Playing:
            // The frame that put the clip on screen does not count towards it.
            if (hasStartedThisTick) {
                break;
            }
            clipElapsed += dt;
            if (clipElapsed + slack >= static_cast<double>(options.clipSeconds)) {
                // Set before raising, so a handler already sees the reward as earned and may call
                // Close, and no later tick can reward this clip again.
                state = State::Finished;
                OnRewardedVideoAdRewardedEvent.Raise(
                    AdReward{options.rewardName, options.rewardAmount, options.placement});
            }
            break;
        case State::Ready:
        case State::Opening:
        case State::Finished:
            break;
    }
}

void AdService::RaiseNotice(const Notice& notice) {
    switch (notice.kind) {
        case NoticeKind::Started:
            // The state changes before the event, so a Started handler finds IsShowing true.
            state = State::Playing;
            clipElapsed = 0.0;
            hasStartedThisTick = true;
            OnRewardedVideoAdStartedEvent.Raise(notice.text);
            break;
        case NoticeKind::ShowFailed:
            OnRewardedVideoAdShowFailedEvent.Raise(notice.text);
            break;
        case NoticeKind::Clicked:
            OnRewardedVideoAdClickedEvent.Raise(notice.text);
            break;
        case NoticeKind::Ended:
            OnRewardedVideoAdEndedEvent.Raise();
            break;
        case NoticeKind::Closed:
            OnRewardedVideoAdClosedEvent.Raise(notice.text);
            break;
    }
}

bool AdService::DrawFill() {
    switch (options.fillMode) {
        case AdFillMode::Always:
            return true;
        case AdFillMode::Never:
            return false;
        case AdFillMode::Rate: {
            // 53 bits straight from the generator: the standard distributions differ between
            // standard libraries, and a replay must not.
            const double draw = static_cast<double>(fillRandom() >> 11) * 0x1.0p-53;
            // The draw lies in [0, 1), so with a strict comparison a rate of 0 never fills and a
            // rate of 1 always does.
            return draw < static_cast<double>(options.fillRate);
        }
    }
    return false;
}
