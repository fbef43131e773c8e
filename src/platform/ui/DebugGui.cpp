/*
 * Records the requested controls as items and resolves pointer input during the same calls.
 * Buttons, toggles and sliders test the pending click as they are called, so where two overlap the
 * earlier call takes it.
 */
#include "platform/ui/DebugGui.h"

#include <algorithm>

bool DebugGui::TakeClick(const Rect& rect) {
    if (isClicked && rect.Contains(clickPoint)) {
        isClicked = false;  // one control takes the click
        return true;
    }
    return false;
}

bool DebugGui::Button(Rect rect, const std::string& text) {
    items.push_back({Item::Kind::Button, rect, text});
    return TakeClick(rect);
}

bool DebugGui::Toggle(Rect rect, bool value, const std::string& text) {
    // Flipped before recording, so the item already shows the new state.
    if (TakeClick(rect)) {
        value = !value;
    }
    items.push_back({Item::Kind::Toggle, rect, text, value ? 1.0f : 0.0f});
    return value;
}

float DebugGui::HorizontalSlider(Rect rect, float value, float minValue, float maxValue) {
    const glm::vec2 key{rect.x, rect.y};
    std::optional<float> pointerX;
    if (TakeClick(rect)) {
        // A click let go within the same frame still sets the value where it landed.
        pointerX = clickPoint.x;
        if (isPointerDown) {
            heldSlider = key;
        }
    } else if (isPointerDown && heldSlider && *heldSlider == key) {
        pointerX = pointer.x;
    }
    if (pointerX && rect.width > 0.0f) {
        // With the track at 100, 200 wide, a pointer at 150 gives 0.25; over a range of 0 to 8
        // that is 2.
        const float t = std::clamp((*pointerX - rect.x) / rect.width, 0.0f, 1.0f);
        value = minValue + (maxValue - minValue) * t;
    }
    // std::clamp needs ordered bounds, while a slider may run from high to low.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    const float span = maxValue - minValue;
    const float shown = span != 0.0f ? (value - minValue) / span : 0.0f;
    items.push_back({Item::Kind::Slider, rect, std::string(), shown});
    return value;
}

bool DebugGui::IsOverControl(glm::vec2 point) const {
    return std::any_of(items.begin(), items.end(), [&](const Item& item) {
        // Labels and boxes take no input, so points on them do not count.
        return item.kind != Item::Kind::Label && item.kind != Item::Kind::Box &&
               item.rect.Contains(point);
    });
}
