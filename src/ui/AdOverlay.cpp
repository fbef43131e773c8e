/*
 * Mirrors the ad service's state onto the overlay's widgets. Start wires the buttons and hides the
 * layer; Update then calls Refresh while an ad is showing or the layer has yet to be hidden.
 * Refresh acts on the layer and the clip when the showing state changes, and updates the countdown
 * and buttons on each call during an ad.
 */
#include "ui/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

void AdOverlay::Start() {
    if (closeButton != nullptr) {
        closeButton->onClick.Join([] { AdService::Get().Close(); });
    }
    if (learnMoreButton != nullptr) {
        learnMoreButton->onClick.Join([] { AdService::Get().ClickThrough(); });
    }
    isShown = false;
    if (screenGO != nullptr) {
        screenGO->SetActive(false);
    }
    Refresh();
}

void AdOverlay::Update() {
    // Nothing shown and no video playing, as in most frames: nothing to refresh.
    if (!isShown && !AdService::Get().IsShowing()) {
        return;
    }
    // Also reached once after the ad ends, while isShown is still true; that call hides the layer.
    Refresh();
}

void AdOverlay::Refresh() {
    const AdService& ads = AdService::Get();
    const bool isShowing = ads.IsShowing();
    if (isShowing != isShown) {
        isShown = isShowing;
        if (screenGO != nullptr) {
            screenGO->SetActive(isShowing);
        }
        // Inside the change test, so the clip starts once per ad and isn't restarted every frame.
        if (isShowing && clipPlayer != nullptr) {
            clipPlayer->Stop();
            clipPlayer->Play();
        }
    }
    if (!isShowing) {
        return;
    }

    const bool hasEarned = ads.HasEarnedReward();
    if (countdownTMP != nullptr) {
        // Rounded up, so 4.2 seconds left reads as 5 and 0 doesn't appear while time remains.
        const int secondsLeft = static_cast<int>(std::ceil(ads.SecondsLeft()));
        countdownTMP->text =
            hasEarned ? "Reward earned!" : "Reward in " + std::to_string(secondsLeft);
    }
    if (countdownRing != nullptr) {
        const float clipSeconds = ads.Options().clipSeconds;
        // The negated comparison also catches a NaN length, and a zero length never becomes a
        // divisor. With 7.5 of 30 seconds left the ring is filled to 0.25.
        countdownRing->SetFillAmount(
            hasEarned || !(clipSeconds > 0.0f) ? 0.0f : ads.SecondsLeft() / clipSeconds);
    }
    if (closeButton != nullptr) {
        // The press that asked for the video must not also dismiss it: the button appears only
        // when the ad allows closing.
        closeButton->GetGameObject().SetActive(ads.CanClose());
    }
    if (closeCaptionTMP != nullptr) {
        closeCaptionTMP->text = hasEarned ? "Close" : "Skip";
    }
}
