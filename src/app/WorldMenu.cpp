#include "app/WorldMenu.h"

#include "platform/engine/GameObject.h"

WorldMenu* WorldMenu::Instance = nullptr;

void WorldMenu::Awake() {
    Instance = this;
}

void WorldMenu::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void WorldMenu::ToggleWorldMenu() {
    if (worldObject != nullptr) {
        worldObject->SetActive(!worldObject->IsActiveSelf());
    }
}

bool WorldMenu::IsOpen() const {
    return worldObject != nullptr && worldObject->IsActiveSelf();
}
