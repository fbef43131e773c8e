/*
 * Maps the horizontal place of a touch to a value in the range and sends it through SetValue,
 * which clamps it, refreshes the fill and only then tells the listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void Slider::SetValue(float newValue, bool notify) {
    // std::clamp needs ordered bounds, so a reversed range is sorted first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(newValue, low, high);
    const bool isChanged = clamped != value;
    value = clamped;
    RefreshFill();
    if (isChanged && notify) {
        onValueChanged.Raise(value);
    }
}

float Slider::GetNormalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    // A reversed range works too: from 10 to 0, value 8 gives (8 - 10) / (0 - 10) = 0.2.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnEnable() {
    RefreshFill();
}

// The range may be changed directly; the fill follows it here.
void Slider::Update() {
    RefreshFill();
}

void Slider::PointerDown(glm::vec2 screenPoint) {
    Selectable::PointerDown(screenPoint);
    SetFromScreenPoint(screenPoint);
}

void Slider::PointerDrag(glm::vec2 screenPoint) {
    if (IsPressed()) {
        SetFromScreenPoint(screenPoint);
    }
}

void Slider::RefreshFill() {
    if (fillImage != nullptr) {
        fillImage->fillAmount = GetNormalizedValue();
    }
}

void Slider::SetFromScreenPoint(glm::vec2 screenPoint) {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect screenRect = rect->GetScreenRect();
    if (screenRect.width <= 0.0f) {
        return;
    }
    const float share = std::clamp((screenPoint.x - screenRect.x) / screenRect.width, 0.0f, 1.0f);
    // A touch 50 pixels into a 200-pixel bar has share 0.25, so a range of 0 to 8 gives 2.
    SetValue(minValue + (maxValue - minValue) * share);
}
