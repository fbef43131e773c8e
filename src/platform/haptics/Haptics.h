// Haptic pulses. Game code calls Haptics::Play; the desktop installs a rumble backend, tests a
// recording one; with no backend a pulse does nothing.
#pragma once

#include <memory>

#include "platform/haptics/HapticType.h"
#include "platform/haptics/HapticsBackend.h"

class Haptics {
public:
    static void Play(HapticType type);
    // Replaces the backend (null removes it).
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend* GetBackend();
    // Pulses asked for since start, also with no backend (handy in headless state dumps).
    static long PlayedCount();

private:
    static std::unique_ptr<HapticsBackend> backend;
    static long playedCount;
};
