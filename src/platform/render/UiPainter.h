// Turns what the interface and the debug controls ask to draw into 2D shapes: images (shapes,
// icons, fills, render textures) and texts from UiSystem's draw list, and the debug controls'
// labels, boxes and buttons. CPU only, so the layout it draws can be tested without a window.
#pragma once

#include <vector>

#include "platform/render/VectorDrawList.h"
#include "platform/ui/UiDrawItem.h"

class DebugGui;

class UiPainter {
public:
    // Items come back to front in screen pixels (origin bottom left), and so do the shapes.
    static void AppendUi(const std::vector<UiDrawItem>& items, VectorDrawList& out);
    // Debug controls are laid out from the top left; screenHeight flips them.
    static void AppendDebugGui(const DebugGui& gui, float screenHeight, VectorDrawList& out);
};
