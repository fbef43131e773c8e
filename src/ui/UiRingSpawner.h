// A decorative ring that the scene spawns on demand (an animation event, a control): a round ring
// or a rounded rectangle that swells and fades around its spawner.
#pragma once

#include "platform/engine/Component.h"

class UiRingSpawner : public Component {
public:
    bool isRectangle = false;

    static constexpr const char* RingTemplate = "Ring";
    static constexpr const char* RectangleRingTemplate = "RingRectangle";

    // Spawns the ring from the pool at the spawner, unrotated, as its child.
    void SpawnRing();
};
