#include "platform/ui/Selectable.h"

void Selectable::SetInteractable(bool interactable) {
    isInteractable = interactable;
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
