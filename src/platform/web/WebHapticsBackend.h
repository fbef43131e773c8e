// Haptic pulses on a phone's vibrator through the page's vibration API; a browser without one
// (or a desktop) ignores them.
#pragma once

#include <vector>

#include "platform/haptics/HapticsBackend.h"

class WebHapticsBackend : public HapticsBackend {
public:
    void Play(HapticType type) override;

    // Milliseconds on, off, on...: a tap for the light kinds, longer or doubled for the outcomes.
    static std::vector<int> PatternFor(HapticType type);
};
