// The shop button of one extra jump animation.
#pragma once

#include "shop/DropletAnimationType.h"
#include "shop/GenericShopButton.h"

class ShopAnimationButton : public GenericShopButton {
public:
    DropletAnimationType dropletAnimationType = DropletAnimationType::Backflip;

    // Makes the animation the pending purchase and asks for its rewarded video.
    void OnShopButtonPressed() override;
    void CheckButtonAvailability() override;
};
