/*
 * Keeps two maps from item to the stage it was obtained in, and answers whether an item is in
 * effect by comparing that number with the current stage. Awake loads the maps; losing focus,
 * pausing and quitting save them. A purchase takes two steps: SetTempPurchase remembers the item,
 * and ConfirmShopPurchase writes the current stage into its map entry.
 */
#include "shop/ShopManager.h"

#include "gameplay/GameplayManager.h"
#include "platform/save/SaveStore.h"

ShopManager* ShopManager::Instance = nullptr;

namespace {

// A stored map keeps exactly one entry per enumerator: entries a damaged or older save lacks come
// back as never obtained, and numbers that name no enumerator are dropped.
template <typename E, std::size_t N>
std::map<E, int> Complete(const std::map<E, int>& loaded, const E (&all)[N]) {
    std::map<E, int> result;
    // Walks the enumerators, not the loaded entries, which is what drops unknown numbers. With
    // enumerators 0, 1 and 2, a loaded {0: 4, 7: 2} becomes {0: 4, 1: -1, 2: -1}.
    for (E value : all) {
        auto found = loaded.find(value);
        result[value] = found != loaded.end() ? found->second : -1;
    }
    return result;
}

}  // namespace

void ShopManager::Awake() {
    Instance = this;
    ELoad();
}

void ShopManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older one doesn't
    // unregister its successor.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ShopManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ESave();
    }
}

void ShopManager::OnApplicationPause(bool isPaused) {
    if (isPaused) {
        ESave();
    }
}

void ShopManager::OnApplicationQuit() {
    ESave();
}

int ShopManager::CurrentStageNum() {
    // The -1 for no gameplay is the same number the maps use for never obtained.
    return GameplayManager::Instance != nullptr ? GameplayManager::Instance->currentStageNum : -1;
}

bool ShopManager::CheckShopItemAvailability(DropletAnimationType dat) {
    // An empty map means nothing has been loaded yet; the defaults give every item an entry.
    if (shopAnimations.empty()) {
        shopAnimations = SetDefaultAnimationDictionary();
    }
    const auto found = shopAnimations.find(dat);
    // -1 never matches: with no gameplay there is no stage to be in either.
    return found != shopAnimations.end() && found->second >= 0 &&
           found->second == CurrentStageNum();
}

bool ShopManager::CheckShopItemAvailability(DropletEquipmentType det) {
    if (shopEquipment.empty()) {
        shopEquipment = SetDefaultEquipmentDictionary();
    }
    const auto found = shopEquipment.find(det);
    // An item obtained in stage 3 is in effect while the current stage is 3 and stops being so in
    // stage 4. The test for a negative number keeps -1 from matching the -1 of no gameplay.
    return found != shopEquipment.end() && found->second >= 0 && found->second == CurrentStageNum();
}

void ShopManager::SetTempPurchase(DropletAnimationType dat) {
    // The flag tells ConfirmShopPurchase which of the two pending fields counts; the other keeps
    // its old value and is ignored.
    isTempEquipment = false;
    tempAnimationType = dat;
}

void ShopManager::SetTempPurchase(DropletEquipmentType det) {
    isTempEquipment = true;
    tempEquipmentType = det;
}

void ShopManager::ConfirmShopPurchase() {
    if (isTempEquipment) {
        UnlockEquipment(tempEquipmentType, CurrentStageNum());
    } else {
        UnlockAnimation(tempAnimationType, CurrentStageNum());
    }
}

void ShopManager::UnlockAnimation(DropletAnimationType animationType, int currentStage) {
    if (shopAnimations.empty()) {
        // Filled before the write: a map holding just the new item would no longer be empty, and
        // the later checks for emptiness would leave the other items without entries.
        shopAnimations = SetDefaultAnimationDictionary();
    }
    shopAnimations[animationType] = currentStage;
}

void ShopManager::UnlockEquipment(DropletEquipmentType equipmentType, int currentStage) {
    if (shopEquipment.empty()) {
        shopEquipment = SetDefaultEquipmentDictionary();
    }
    shopEquipment[equipmentType] = currentStage;
}

std::map<DropletAnimationType, int> ShopManager::SetDefaultAnimationDictionary() {
    std::map<DropletAnimationType, int> result;
    for (DropletAnimationType value : AllAnimations) {
        result[value] = -1;
    }
    return result;
}

std::map<DropletEquipmentType, int> ShopManager::SetDefaultEquipmentDictionary() {
    std::map<DropletEquipmentType, int> result;
    for (DropletEquipmentType value : AllEquipment) {
        result[value] = -1;
    }
    return result;
}

void ShopManager::ESave() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    // One transaction spans both maps, so they are committed together.
    SaveStore::Transaction transaction(*store);
    store->SaveEnumMap("shopAnimations",
                       shopAnimations.empty() ? SetDefaultAnimationDictionary() : shopAnimations);
    store->SaveEnumMap("shopEquipment",
                       shopEquipment.empty() ? SetDefaultEquipmentDictionary() : shopEquipment);
    transaction.Commit();
}

void ShopManager::ELoad() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        shopAnimations = SetDefaultAnimationDictionary();
        shopEquipment = SetDefaultEquipmentDictionary();
        return;
    }
    // The defaults passed here serve as the fallback for the load; Complete then also repairs a
    // map that was loaded but lacks entries.
    shopAnimations = Complete(store->LoadEnumMap("shopAnimations", SetDefaultAnimationDictionary()),
                              AllAnimations);
    shopEquipment = Complete(store->LoadEnumMap("shopEquipment", SetDefaultEquipmentDictionary()),
                             AllEquipment);
}
