// The common part of the widgets a touch can press: the interactable flag, the pressed state and
// the colour tint of the target graphic. A press is a touch that began over the widget (or over a
// graphic below it with no widget of its own); UiSystem delivers presses and releases.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class Image;

class Selectable : public Component {
public:
    // The graphic whose colour the tint multiplies (the renderer applies it).
    Image* targetGraphic = nullptr;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    bool IsInteractable() const { return isInteractable; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return isPressed; }
    // A touch that begins within `seconds` of real time from now does not press the widget: one
    // just shown does not take the second tap of a double tap meant for what was there before.
    void IgnorePressesFor(float seconds);
    bool IsIgnoringPresses() const;
    glm::vec4 CurrentTint() const;

    // What a player's tap does; nothing while not interactable. For automation and tests.
    virtual void Click() = 0;
    // The widget's kind as the script runner lists it.
    virtual const char* KindName() const = 0;

    void OnDisable() override;

    // UiSystem side.
    virtual void PointerDown(glm::vec2 /*screenPoint*/) { isPressed = true; }
    virtual void PointerDrag(glm::vec2 /*screenPoint*/) {}
    virtual void PointerUp() { isPressed = false; }

protected:
    explicit Selectable(bool startsInteractable = true) : isInteractable(startsInteractable) {}

private:
    bool isInteractable;
    bool isPressed = false;
    double ignorePressesUntil = 0.0;  // unscaled time
};
