// Haptic pulses. Game code calls Haptics::Play; the session owns the service and publishes it,
// with the platform's device (a controller's rumble, a phone's vibrator, a recorder in tests and
// headless runs). Playing with no service published is a programming fault: it throws.
#pragma once

#include <memory>

#include "platform/haptics/HapticType.h"
#include "platform/haptics/HapticsBackend.h"

class Haptics {
public:
    // The backend is required (null throws std::invalid_argument).
    explicit Haptics(std::unique_ptr<HapticsBackend> backend);
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    // Destroying the published service unpublishes it.
    ~Haptics();

    // The published service; with none, throws std::logic_error.
    static Haptics& Get();
    static void SetCurrent(Haptics* service);

    // A pulse through the published service.
    static void Play(HapticType type) { Get().Pulse(type); }
    void Pulse(HapticType type);

    HapticsBackend& Backend() { return *backend; }
    // Pulses asked for since the service started (handy in headless state dumps).
    long PlayedCount() const { return playedCount; }

private:
    std::unique_ptr<HapticsBackend> backend;
    long playedCount = 0;
};
