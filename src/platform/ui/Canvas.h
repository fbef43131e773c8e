// Marks the root of an interface tree. Canvases draw in sortingOrder (then the order they were
// enabled), and inside one canvas in hierarchy order, depth first, later siblings on top. A canvas
// below another one draws as part of it unless overrideSorting is set. Keep a root canvas's object
// at the world origin, unscaled: its children's Transform positions are then canvas units.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    void OnEnable() override;
    void OnDisable() override;

    // True when this canvas starts its own draw order: it is a root one or it overrides sorting.
    bool IsSortingRoot() const;
    // Every enabled canvas of every scene, in the order they were enabled.
    static const std::vector<Canvas*>& GetEnabledCanvases();
};
