// The double-money offer button: announced with 30 seconds on the clock, it counts down with a
// shrinking ring and slides back to its rest position when the time is up, unless taken first.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/tween/TweenHandle.h"

class Image;

class DoubleMoneyScript : public Component {
public:
    Image* circleTimer = nullptr;  // the ring; its fill is the share of time left
    float maxTime = 30.0f;
    float timeRemaining = 0.0f;

    static constexpr float SlideSeconds = 0.25f;

    // Restarts the countdown with a full ring.
    void SetupDoubleMoneyAd();
    void UpdateBonusSlider();

    void Update() override;
    void OnDisable() override;

private:
    // The moves back to rest still running; the first to finish hides the button.
    std::vector<TweenHandle> slideBacks;
};
