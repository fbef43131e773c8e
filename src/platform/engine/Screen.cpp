#include "platform/engine/Screen.h"

#include <algorithm>

// Headless runs keep the desktop window's default portrait size.
int Screen::width = 540;
int Screen::height = 960;
ScreenShape::Insets Screen::safeInsets;

namespace {

// Both insets of one axis, none negative, leaving at least a pixel between them.
void FitInsets(float& low, float& high, int size) {
    const float room = static_cast<float>(size) - 1.0f;
    // Written so that a NaN counts as no inset.
    low = low > 0.0f ? std::min(low, room) : 0.0f;
    high = high > 0.0f ? std::min(high, room) : 0.0f;
    if (low + high > room) {
        const float keep = room / (low + high);
        low *= keep;
        high *= keep;
    }
}

}  // namespace

void Screen::SetShape(const ScreenShape& shape) {
    width = std::max(shape.width, 1);
    height = std::max(shape.height, 1);
    safeInsets = shape.safeInsets;
    FitInsets(safeInsets.left, safeInsets.right, width);
    FitInsets(safeInsets.bottom, safeInsets.top, height);
}
