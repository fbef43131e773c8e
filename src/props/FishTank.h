// A fish tank that fills with fish as the pool rises: each fish appears when the water reaches
// its share of the stage's goal and stays.
#pragma once

#include "platform/engine/Component.h"

class GameObject;
class GameplayManager;
class Stage;

class FishTank : public Component {
public:
    GameplayManager* gm = nullptr;
    Stage* stage = nullptr;
    GameObject* fish1 = nullptr;
    GameObject* fish2 = nullptr;
    GameObject* fish3 = nullptr;
    GameObject* fish4 = nullptr;

    void Start() override;
    void Update() override;
};
