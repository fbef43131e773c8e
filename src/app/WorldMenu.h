// The map of all stages, opened and closed with a button. It is rebuilt when the gameplay has set
// up its stage and scrolls to the current one. While it is shown, taps on bonus droplets are
// ignored.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class GameObject;
class RectTransform;
class WorldStageScript;

class WorldMenu : public Component {
public:
    // Each stage lies this many canvas units further along the map.
    static constexpr float StageSpacing = 300.0f;

    static WorldMenu* Instance;

    GameObject* worldObject = nullptr;  // the map panel; shown means the menu is open
    RectTransform* scrollTransform = nullptr;
    // Connector i joins slot i to slot i + 1.
    std::vector<GameObject*> stageConnections;
    std::vector<WorldStageScript*> worldStages;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ToggleWorldMenu();
    void SetupWorldMenu();
    bool IsOpen() const;

private:
};
