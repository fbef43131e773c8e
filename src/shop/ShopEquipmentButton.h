// The shop button of one piece of droplet equipment.
#pragma once

#include "shop/DropletEquipmentType.h"
#include "shop/GenericShopButton.h"

class ShopEquipmentButton : public GenericShopButton {
public:
    DropletEquipmentType dropletEquipmentType = DropletEquipmentType::Shoes;

    // Makes the equipment the pending purchase and asks for its rewarded video.
    void OnShopButtonPressed() override;
    void CheckButtonAvailability() override;
};
