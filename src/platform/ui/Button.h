// A pressable button: a touch that begins over it and ends over it clicks it once.
#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

class Button : public Selectable {
public:
    // Click listeners, in join order.
    Event<> onClick;

    void Click() override;
    const char* KindName() const override { return "Button"; }
};
