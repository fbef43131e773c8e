// A teapot that starts to steam once the pool is half full, and keeps steaming.
#pragma once

#include "platform/engine/Component.h"

class GameObject;
class GameplayManager;
class Stage;

class TeaPot : public Component {
public:
    GameplayManager* gm = nullptr;
    Stage* stage = nullptr;
    GameObject* steam = nullptr;

    void Start() override;
    void Update() override;
};
