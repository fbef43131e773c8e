// The shop's catalogue state: for each cosmetic item, the stage in which it was obtained. An item
// is in effect exactly while the game plays that stage.
#pragma once

#include <map>

#include "platform/engine/Component.h"
#include "shop/DropletAnimationType.h"
#include "shop/DropletEquipmentType.h"

class ShopManager : public Component {
public:
    static ShopManager* Instance;

    // Stage number in which each item was obtained; -1 for never.
    std::map<DropletAnimationType, int> shopAnimations;
    std::map<DropletEquipmentType, int> shopEquipment;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    bool CheckShopItemAvailability(DropletAnimationType dat);
    bool CheckShopItemAvailability(DropletEquipmentType det);
    void SetTempPurchase(DropletAnimationType dat);
    void SetTempPurchase(DropletEquipmentType det);
    // Grants the pending purchase in the current stage.
    void ConfirmShopPurchase();
    void UnlockAnimation(DropletAnimationType animationType, int currentStage);
    void UnlockEquipment(DropletEquipmentType equipmentType, int currentStage);

    void ESave();
    void ELoad();

    static constexpr DropletAnimationType AllAnimations[] = {DropletAnimationType::Backflip,
                                                             DropletAnimationType::Pirouette,
                                                             DropletAnimationType::Frontflip};
    static constexpr DropletEquipmentType AllEquipment[] = {DropletEquipmentType::Shoes,
                                                            DropletEquipmentType::Sunglasses,
                                                            DropletEquipmentType::Backpack};

private:
    static std::map<DropletAnimationType, int> SetDefaultAnimationDictionary();
    static std::map<DropletEquipmentType, int> SetDefaultEquipmentDictionary();
    static int CurrentStageNum();

    DropletAnimationType tempAnimationType = DropletAnimationType::Backflip;
    DropletEquipmentType tempEquipmentType = DropletEquipmentType::Shoes;
    bool isTempEquipment = true;
};
