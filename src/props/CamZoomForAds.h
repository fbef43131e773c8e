// A developer's probe on a trigger volume: notes in the debug log when an object tagged "zoom"
// enters it. Nothing else.
#pragma once

#include "platform/engine/Component.h"

class CamZoomForAds : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
