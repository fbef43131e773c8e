/*
 * Keeps the pressed flag, the tint choice and the press delay that the widgets share.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Time.h"

void Selectable::SetInteractable(bool interactable) {
    isInteractable = interactable;
    // The press is dropped as well, so ProcessTouches finds IsPressed false on release and makes
    // no click.
    if (!interactable) {
        isPressed = false;
    }
}

glm::vec4 Selectable::CurrentTint() const {
    if (!isInteractable) {
        return disabledColor;
    }
    return isPressed ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    isPressed = false;
}

void Selectable::IgnorePressesFor(float seconds) {
    ignorePressesUntil = Time::unscaledTime + static_cast<double>(seconds);
}

bool Selectable::IsIgnoringPresses() const {
    return Time::unscaledTime < ignorePressesUntil;
}
