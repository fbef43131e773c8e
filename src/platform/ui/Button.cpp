/*
 * Raises onClick when the button is interactable, active and enabled.
 */
#include "platform/ui/Button.h"

void Button::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    onClick.Raise();
}
