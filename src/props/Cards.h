// A card stack that grows as the pool rises: each layer of cards appears when the water reaches
// its share of the stage's goal and stays.
#pragma once

#include "platform/engine/Component.h"

class GameObject;
class GameplayManager;
class Stage;

class Cards : public Component {
public:
    GameplayManager* gm = nullptr;
    Stage* stage = nullptr;
    GameObject* cards1 = nullptr;
    GameObject* cards2 = nullptr;

    void Start() override;
    void Update() override;
};
