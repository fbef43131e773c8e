/*
 * Turns finger movement in pixels into canvas units and moves the content by each step.
 */
#include "platform/ui/ScrollDrag.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

void ScrollDrag::PointerDown(glm::vec2 screenPoint) {
    Selectable::PointerDown(screenPoint);
    lastPoint = screenPoint;
}

void ScrollDrag::PointerDrag(glm::vec2 screenPoint) {
    const float pixelsPerUnit = RectTransform::CanvasToScreenScale().y;
    const float moved = pixelsPerUnit > 0.0f ? (screenPoint.y - lastPoint.y) / pixelsPerUnit : 0.0f;
    lastPoint = screenPoint;
    if (content != nullptr) {
        // With minY above maxY, say 50 and 0, both bounds become 0 and content stays at maxY.
        content->anchoredPosition.y =
            std::clamp(content->anchoredPosition.y + moved, std::min(minY, maxY), maxY);
    }
}
