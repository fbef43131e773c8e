/*
 * Carries a special droplet from tap to reward. A tap records which life of the pooled object was
 * offered and hands the droplet to the UI; when the reward comes back, derived kinds compare that
 * record with the present object before they leave the run.
 */
#include "droplets/BonusDroplet.h"

#include "app/WorldMenu.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/GameObject.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/pool/ObjectPool.h"
#include "ui/UIManager.h"

namespace {

bool IsWorldMenuOpen() {
    const WorldMenu* menu = WorldMenu::Instance;
    return menu != nullptr && menu->worldObject != nullptr && menu->worldObject->IsActiveSelf();
}

}  // namespace

void BonusDroplet::OnTapped() {
    if (!IsActiveAndEnabled() || IsWorldMenuOpen() || UIManager::Instance == nullptr) {
        return;
    }
    tappedLife = GetGameObject().GetHandle();
    wasTapped = true;
    UIManager::Instance->BonusDropletPressed(this);
}

bool BonusDroplet::IsRewardForCurrentRun() const {
    // The handle taken at the tap must still lead to this very object; an untapped droplet passes
    // without that test.
    return !wasTapped || tappedLife.Get() == &GetGameObject();
}

void BonusDroplet::LeaveRun() {
    // Grass goes first, while the droplet is still out of the pool and its actor belongs to this
    // run.
    RemoveFromGrass(GetGameObject().GetComponent<WaterDroplet>());
    ObjectPool::Get().Despawn(GetGameObject());
}

void BonusDroplet::RemoveFromGrass(WaterDroplet* droplet) {
    const GameplayManager* gm = GameplayManager::Instance;
    if (droplet == nullptr || gm == nullptr || gm->activeStage == nullptr ||
        gm->activeStage->grassPhysics == nullptr) {
        return;
    }
    gm->activeStage->grassPhysics->RemoveGrassActor(droplet->grassActor);
}
