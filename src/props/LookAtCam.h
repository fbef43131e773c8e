// Keeps its object facing the stage's camera (its +Z toward the camera), upright.
#pragma once

#include "platform/engine/Component.h"

class LookAtCam : public Component {
public:
    LookAtCam() { SetPresentationOnly(true); }  // turns a decoration
    void Update() override;
};
