/*
 * Checks that a pulse played through the static Haptics::Play reaches the backend of the published
 * service, and that playing with none published throws. The recording backend stands in for a
 * device and is tested for its limit as well.
 */
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/haptics/RecordingHapticsBackend.h"

namespace {

TEST(Haptics, PulsesReachThePublishedDeviceAndWithNoneAreAnError) {
    {
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        // Taken before the move, as the service owns the recorder afterwards; usable only while
        // the service lives.
        RecordingHapticsBackend& device = *recorder;
        Haptics service(std::move(recorder));
        Haptics::SetCurrent(&service);
        Haptics::Play(HapticType::SoftImpact);
        Haptics::Play(HapticType::Failure);
        EXPECT_EQ(device.GetPlayed(),
                  (std::vector<HapticType>{HapticType::SoftImpact, HapticType::Failure}));
        EXPECT_EQ(service.PlayedCount(), 2);
    }
    // The destroyed service unpublished itself; a pulse now is a fault, not a quiet no-op.
    EXPECT_THROW(Haptics::Play(HapticType::Selection), std::logic_error);
    EXPECT_THROW(Haptics(nullptr), std::invalid_argument);
}

TEST(Haptics, ALongRunsRecorderKeepsOnlyItsLatestPulses) {
    // Room for two: the third pulse pushes out Selection, the oldest, and the order is kept.
    RecordingHapticsBackend recorder(2);
    for (HapticType type : {HapticType::Selection, HapticType::Warning, HapticType::Success}) {
        recorder.Play(type);
    }
    EXPECT_EQ(recorder.GetPlayed(),
              (std::vector<HapticType>{HapticType::Warning, HapticType::Success}));
}

}  // namespace
