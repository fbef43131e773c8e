// A haptics backend with no device that records the pulses it was asked for. A long headless run
// keeps only its latest pulses.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/haptics/HapticsBackend.h"

class RecordingHapticsBackend : public HapticsBackend {
public:
    explicit RecordingHapticsBackend(
        std::size_t keptPulses = std::numeric_limits<std::size_t>::max())
        : keptPulses(keptPulses) {}

    void Play(HapticType type) override {
        if (keptPulses == 0) {
            return;
        }
        if (played.size() >= keptPulses) {
            played.erase(played.begin());
        }
        played.push_back(type);
    }
    const std::vector<HapticType>& GetPlayed() const { return played; }
    void Clear() { played.clear(); }

private:
    std::size_t keptPulses;
    std::vector<HapticType> played;
};
