// What the haptics service asks of a device (a phone's vibrator, a game controller's rumble).
#pragma once

#include "platform/haptics/HapticType.h"

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticType type) = 0;
};
