/*
 * Passes values on to the widgets' own setters; only the toggle's caller chooses whether listeners
 * run.
 */
#include "app/UISetExtensions.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"

void UISetExtensions::Set(Toggle& toggle, bool value, bool sendCallback) {
    toggle.SetIsOn(value, sendCallback);
}

void UISetExtensions::Set(Dropdown& dropdown, int value) {
    // SetValue refreshes the caption itself.
    dropdown.SetValue(value, false);
}
