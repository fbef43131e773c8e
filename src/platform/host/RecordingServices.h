// Every service the game reaches, published with recording devices, for tests and benchmarks
// that run game code without a session: silent sound, recorded pulses, reminders that never
// initialise, ads that never fill, analytics in memory, a review prompt. Publishing them is asked
// for on purpose; game code that reaches a service nobody published throws instead. Destroying
// this unpublishes each one that is still the published one.
#pragma once

#include <memory>

class AdService;
class AnalyticsService;
class AudioManager;
class Haptics;
class NotificationService;
class RecordingAudioBackend;
class RecordingHapticsBackend;
class ReviewPrompt;

class RecordingServices {
public:
    RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;
    ~RecordingServices();

    RecordingAudioBackend& Sound() { return *sound; }
    RecordingHapticsBackend& Pulses() { return *pulses; }

private:
    RecordingAudioBackend* sound = nullptr;
    RecordingHapticsBackend* pulses = nullptr;
    std::unique_ptr<AudioManager> audio;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<ReviewPrompt> review;
};
