// Sets how far from the camera shadows are drawn, when the scene is built.
#pragma once

#include "platform/engine/Component.h"

class ShadowDistance : public Component {
public:
    float shadowDistance = 2000.0f;

    void Awake() override;
};
