// Scrolls a content rectangle up and down while a finger (or the mouse) drags over the panel that
// holds it, keeping the content's vertical anchored position within limits.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Selectable.h"

class RectTransform;

class ScrollDrag : public Selectable {
public:
    RectTransform* content = nullptr;
    float minY = 0.0f;  // canvas units, limits of content's anchoredPosition.y
    float maxY = 0.0f;

    ScrollDrag() : Selectable(true) {}

    // A tap on the panel is not a command.
    void Click() override {}
    const char* KindName() const override { return "ScrollView"; }

    void PointerDown(glm::vec2 screenPoint) override;
    void PointerDrag(glm::vec2 screenPoint) override;

private:
    glm::vec2 lastPoint{0.0f};
};
