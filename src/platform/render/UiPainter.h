// Turns what the interface and the debug controls ask to draw into 2D shapes: images (shapes,
// icons, fills, render textures) and texts from UiSystem's draw list, and the debug controls'
// labels, boxes and buttons. CPU only, so the layout it draws can be tested without a window.
#pragma once

#include <glm/glm.hpp>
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
    // The triangles (three points each, around the shape's centre) to draw a rounded rectangle
    // or an ellipse of this half size with: its box grown by `margin`, with the corners cut off
    // where the shape shades nothing when that saves more than the extra triangles cost. When
    // `centre` (in the target's pixels) is given, the seams across the shape run on 4-pixel
    // rows, where they cost the rasteriser no extra blocks.
    static void CoverTriangles(bool isEllipse, glm::vec2 halfSize, float cornerRadius, float margin,
                               const glm::vec2* centre, std::vector<glm::vec2>& out);
};
