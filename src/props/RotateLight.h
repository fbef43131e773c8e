// Turns the sun slowly about the world's up axis; debug controls switch the two lights and set
// the turning speed.
#pragma once

#include "platform/engine/Component.h"

class Light;

class RotateLight : public Component {
public:
    RotateLight() { SetPresentationOnly(true); }  // turns the light
    Light* mainLight = nullptr;
    Light* pointLight = nullptr;
    float YRotateSpeed = 45.0f;  // degrees per second

    void Update() override;
    void OnDebugGui(DebugGui& gui) override;
};
