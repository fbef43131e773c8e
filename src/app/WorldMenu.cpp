/*
 * Keeps the world map in step with the gameplay. A stage-setup event runs the rebuild, which reads
 * the stage list and current stage number from GameplayManager and pushes picture, markers and
 * name into each slot. Opening and closing only flips the panel's active state, so the map shows
 * what the last rebuild left.
 */
#include "app/WorldMenu.h"

#include "app/WorldStageScript.h"
#include "gameplay/GameplayManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

WorldMenu* WorldMenu::Instance = nullptr;

void WorldMenu::Awake() {
    Instance = this;
}

void WorldMenu::OnEnable() {
    Listen(GameplayManager::OnStageSetup, &WorldMenu::SetupWorldMenu);
}

void WorldMenu::OnDestroy() {
    // A newer menu may already have replaced the pointer in its Awake, and must not be cleared by
    // an older one going away.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void WorldMenu::ToggleWorldMenu() {
    if (worldObject == nullptr) {
        return;
    }
    const bool isOpening = !worldObject->IsActiveSelf();
    if (isOpening) {
        AnalyticsService& analytics = AnalyticsService::Get();
        if (analytics.IsInitialized()) {
            analytics.NewDesignEvent("WorldMapOpened", 0.0f);
        }
    }
    worldObject->SetActive(isOpening);
}

void WorldMenu::SetupWorldMenu() {
    const GameplayManager* gameplay = GameplayManager::Instance;
    if (gameplay == nullptr) {
        return;
    }
    const int n = static_cast<int>(gameplay->stages.size());
    const int c = gameplay->currentStageNum;

    if (scrollTransform != nullptr) {
        // Stage 3 puts the content at -900.
        scrollTransform->anchoredPosition.y = static_cast<float>(c) * -StageSpacing;
    }

    for (std::size_t slot = 0; slot < worldStages.size(); ++slot) {
        WorldStageScript* stageScript = worldStages[slot];
        if (stageScript == nullptr) {
            continue;
        }
        const int i = static_cast<int>(slot);
        // This test comes before stages[slot] is read and keeps that index in range when the map
        // has more slots than stages.
        if (i >= n) {
            stageScript->GetGameObject().SetActive(false);
            continue;
        }
        stageScript->GetGameObject().SetActive(true);
        const StageData& stage = gameplay->stages[slot].data;
        // With stage 2 current, slot 3 keeps its picture and gets the lock, and slots from 4 on
        // are hidden.
        const bool isHidden = i > c + 1;
        stageScript->SetupWorldStage(stage.stageSprite, i == c, i == c + 1, isHidden);
        stageScript->ShowStageName(stage.name, isHidden);
    }

    for (std::size_t i = 0; i < stageConnections.size(); ++i) {
        if (stageConnections[i] != nullptr) {
            // Five stages need connectors 0 to 3; with no stages the limit is -1 and none shows.
            stageConnections[i]->SetActive(static_cast<int>(i) < n - 1);
        }
    }
}

bool WorldMenu::IsOpen() const {
    return worldObject != nullptr && worldObject->IsActiveSelf();
}
