// The common part of a shop item's button: finds its widgets, sets them up at the first frame and
// refreshes its markers when enabled and after every confirmed shop purchase. The subclasses say
// which item the button stands for.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class ShopButtonData;

class GenericShopButton : public Component {
public:
    std::string buttonTitle;
    int videoTexture = -1;  // the render texture the preview plays into and the image shows
    std::string videoClip;  // the preview's clip name

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    // The press of the item's button; nothing in the base class.
    virtual void OnShopButtonPressed() {}
    // Shows the item's markers from the shop's state; nothing in the base class.
    virtual void CheckButtonAvailability() {}

    ShopButtonData* GetShopButtonData() const { return shopButtonData; }

protected:
    ShopButtonData* shopButtonData = nullptr;

private:
};
