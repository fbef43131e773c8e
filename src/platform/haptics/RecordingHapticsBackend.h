// A haptics backend with no device that records the pulses it was asked for.
#pragma once

#include <vector>

#include "platform/haptics/HapticsBackend.h"

class RecordingHapticsBackend : public HapticsBackend {
public:
    void Play(HapticType type) override { played.push_back(type); }
    const std::vector<HapticType>& GetPlayed() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<HapticType> played;
};
