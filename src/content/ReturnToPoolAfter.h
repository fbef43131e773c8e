// Sends its object back to the pool a fixed time after it was taken out: the life of the one-shot
// effects (splashes, pops, money counters) that nothing else returns.
#pragma once

#include "platform/engine/Component.h"

class ReturnToPoolAfter : public Component {
public:
    explicit ReturnToPoolAfter(float lifeSeconds = 1.0f) : seconds(lifeSeconds) {}

    float seconds;
    // Upward drift while alive, in units per second (a money counter floating up).
    float riseSpeed = 0.0f;

    void OnEnable() override;
    void Update() override;

private:
    float age = 0.0f;
};
