// An on/off switch: each click flips it. Its graphic (the check mark) is shown while it is on.
#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

class Toggle : public Selectable {
public:
    bool isOn = false;
    Image* graphic = nullptr;  // shown while on; may be null
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Sets the state; with notify false the listeners are not called (loading saved settings).
    void SetIsOn(bool on, bool notify = true);

    void Click() override;
    const char* KindName() const override { return "Toggle"; }
    void OnEnable() override;

private:
    void ShowGraphic();
};
