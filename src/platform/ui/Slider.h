// A fill bar: value between minValue and maxValue, shown by the fill amount of fillImage. Not
// interactable by default (a display); an interactable one follows a finger dragged across it.
#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

class Slider : public Selectable {
public:
    Slider() : Selectable(false) {}

    float minValue = 0.0f;
    float maxValue = 1.0f;
    Image* fillImage = nullptr;
    Event<float> onValueChanged;

    float GetValue() const { return value; }
    // Clamped to the range; listeners run when the value changes and notify is true.
    void SetValue(float newValue, bool notify = true);
    // The value as a share of the range, 0..1.
    float GetNormalizedValue() const;

    void Click() override {}
    const char* KindName() const override { return "Slider"; }
    void OnEnable() override;
    void Update() override;
    void PointerDown(glm::vec2 screenPoint) override;
    void PointerDrag(glm::vec2 screenPoint) override;

private:
    void RefreshFill();
    void SetFromScreenPoint(glm::vec2 screenPoint);

    float value = 0.0f;
};
