// Size of the game's view in pixels. Screen positions everywhere in the engine are pixels with the
// origin at the bottom left and y up; viewport positions are the same divided by the size (0..1).
// The safe-area insets say how far in from each edge the interface keeps its widgets.
#pragma once

#include "platform/engine/ScreenShape.h"

class Screen {
public:
    static int width;
    static int height;
    static ScreenShape::Insets safeInsets;

    static float Aspect() {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
    // Takes a platform's screen shape. A size under one pixel counts as one; negative insets
    // count as none, and insets that would leave no safe area are cut down so one pixel is left.
    static void SetShape(const ScreenShape& shape);
    static ScreenShape GetShape() { return {width, height, safeInsets}; }
};
