// The demo pool's water: each landing raises the surface a step toward the goal mark and pays a
// little money; a full pool drains slowly and starts again, so the demo runs for ever.
#pragma once

#include "platform/engine/Component.h"

class Text;
class Transform;

class DemoPool : public Component {
public:
    static DemoPool* Instance;

    Transform* waterPlane = nullptr;
    Transform* firstDrop = nullptr;
    Transform* goal = nullptr;
    Text* moneyText = nullptr;
    int landingsToFill = 60;
    float incomePerLanding = 5.0f;
    float riseSpeed = 0.4f;     // units per second the surface moves toward its level
    float drainSeconds = 6.0f;  // a full pool empties in this time

    float GetFill() const { return fill; }
    float GetMoney() const { return money; }
    void DropletLanded();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void ShowMoney();

    float fill = 0.0f;       // 0..1 of the goal
    float shownFill = 0.0f;  // the surface's height follows this smoothly
    float money = 0.0f;
    bool isDraining = false;
};
