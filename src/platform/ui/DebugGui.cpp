#include "platform/ui/DebugGui.h"

bool DebugGui::Button(Rect rect, const std::string& text) {
    items.push_back({Item::Kind::Button, rect, text});
    const bool isInside = clickPoint.x >= rect.x && clickPoint.x <= rect.x + rect.width &&
                          clickPoint.y >= rect.y && clickPoint.y <= rect.y + rect.height;
    if (isClicked && isInside) {
        isClicked = false;  // one control takes the click
        return true;
    }
    return false;
}
