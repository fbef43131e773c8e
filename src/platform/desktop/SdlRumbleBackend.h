// Haptic pulses as game-controller rumble: the first connected controller that can rumble shakes
// for a strength and length that follow the kind of pulse. With no controller it does nothing.
#pragma once

#include "platform/haptics/HapticsBackend.h"

struct _SDL_GameController;

class SdlRumbleBackend : public HapticsBackend {
public:
    SdlRumbleBackend();
    SdlRumbleBackend(const SdlRumbleBackend&) = delete;
    SdlRumbleBackend& operator=(const SdlRumbleBackend&) = delete;
    ~SdlRumbleBackend() override;

    void Play(HapticType type) override;
    // Called on controller added / removed events.
    void Refresh();

private:
    _SDL_GameController* controller = nullptr;
};
