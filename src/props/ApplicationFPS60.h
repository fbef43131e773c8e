// Asks the engine for 60 frames per second when the scene is built.
#pragma once

#include "platform/engine/Component.h"

class ApplicationFPS60 : public Component {
public:
    void Awake() override;
};
