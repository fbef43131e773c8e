// The map of all stages, opened and closed with a button. While it is shown, taps on bonus droplets
// are ignored.
#pragma once

#include "platform/engine/Component.h"

class GameObject;

class WorldMenu : public Component {
public:
    static WorldMenu* Instance;

    GameObject* worldObject = nullptr;  // the map panel; shown means the menu is open

    void Awake() override;
    void OnDestroy() override;

    void ToggleWorldMenu();
    bool IsOpen() const;
};
