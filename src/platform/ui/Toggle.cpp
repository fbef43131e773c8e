#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) {
        ShowGraphic();
        return;
    }
    isOn = on;
    ShowGraphic();
    if (notify) {
        onValueChanged.Raise(isOn);
    }
}

void Toggle::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // A graphic on the toggle's own object would hide the toggle with it: only a child is switched.
    if (graphic == nullptr || &graphic->GetGameObject() == &GetGameObject()) {
        return;
    }
    GameObject& object = graphic->GetGameObject();
    if (object.IsActiveSelf() != isOn) {
        object.SetActive(isOn);
    }
}
