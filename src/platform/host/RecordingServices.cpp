/*
 * Builds six services on devices that record or do nothing, publishing each through its class's
 * SetCurrent as soon as it exists. The sound and pulse devices belong to their services and are
 * also kept as raw pointers for the accessors.
 */
#include "platform/host/RecordingServices.h"

#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/notifications/NotificationService.h"
#include "platform/notifications/RecordingNotificationBackend.h"
#include "platform/review/ReviewPrompt.h"

RecordingServices::RecordingServices() {
    auto soundDevice = std::make_unique<RecordingAudioBackend>();
    sound = soundDevice.get();
    audio = std::make_unique<AudioManager>();
    audio->SetBackend(std::move(soundDevice));
    AudioManager::SetCurrent(audio.get());
    auto pulseDevice = std::make_unique<RecordingHapticsBackend>();
    // Read before the move below empties pulseDevice; it stays valid as long as haptics lives,
    // since Haptics never replaces its backend.
    pulses = pulseDevice.get();
    haptics = std::make_unique<Haptics>(std::move(pulseDevice));
    // If a later step throws, the members already built are destroyed, and the Haptics destructor
    // then clears this pointer.
    Haptics::SetCurrent(haptics.get());
    AdOptions neverFills;
    neverFills.fillMode = AdFillMode::Never;
    ads = std::make_unique<AdService>(neverFills);
    AdService::SetCurrent(ads.get());
    analytics = std::make_unique<AnalyticsService>("");
    AnalyticsService::SetCurrent(analytics.get());
    notifications = std::make_unique<NotificationService>(
        std::make_unique<RecordingNotificationBackend>(false));
    NotificationService::SetCurrent(notifications.get());
    review = std::make_unique<ReviewPrompt>();
    ReviewPrompt::SetCurrent(review.get());
}

// Each service unpublishes itself where it is still the published one.
RecordingServices::~RecordingServices() = default;
