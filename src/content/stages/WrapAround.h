// Brings a drifting decoration back round: when it leaves its span along x, it comes in again
// from the other side, so clouds and balloons keep crossing the sky.
#pragma once

#include "platform/engine/Component.h"

class WrapAround : public Component {
public:
    WrapAround() { SetPresentationOnly(true); }  // moves a decoration
    float minX = -16.0f;                         // world units
    float maxX = 16.0f;

    void LateUpdate() override;
};
