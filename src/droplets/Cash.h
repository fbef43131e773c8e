// One cash pickup of a golden droplet's shower: flung in a random direction, it falls for three
// seconds, then flies to the money counter in the screen's top right corner and pays there.
#pragma once

#include "platform/engine/Component.h"

class GameplayManager;
class Rigidbody;

class Cash : public Component {
public:
    Rigidbody* rb = nullptr;  // fetched from the object when first needed
    float timer = 0.0f;       // seconds since taken from the pool
    float suckSpeed = 1.0f;   // units per second of the flight to the counter
    GameplayManager* gm = nullptr;

    static constexpr float FreeFallSeconds = 3.0f;
    static constexpr float PayDistance = 1.0f;
    // The money counter, as a viewport point at a depth in front of the camera.
    static constexpr float CounterViewportX = 0.95f;
    static constexpr float CounterViewportY = 1.0f;
    static constexpr float CounterDepth = 10.0f;

    void OnEnable() override;
    void Update() override;
};
