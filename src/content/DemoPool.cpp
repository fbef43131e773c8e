/*
 * Turns droplet landings into money and water height. DropletLanded changes the money and the
 * logical fill at once; Update drains a full pool and moves the shown level after the fill, then
 * places the surface between the two marks.
 */
#include "content/DemoPool.h"

#include <algorithm>

#include "numbers/ShortScale.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

DemoPool* DemoPool::Instance = nullptr;

void DemoPool::Awake() {
    Instance = this;
}

void DemoPool::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void DemoPool::Start() {
    ShowMoney();
}

void DemoPool::DropletLanded() {
    money += incomePerLanding;
    ShowMoney();
    if (!isDraining) {
        // With 60 landings each adds 1/60; the lower bound of 1 avoids a division by zero.
        // Landings during a drain still pay but add no water.
        fill = std::min(1.0f, fill + 1.0f / static_cast<float>(std::max(1, landingsToFill)));
        isDraining = fill >= 1.0f;
    }
}

void DemoPool::ShowMoney() {
    if (moneyText != nullptr) {
        moneyText->text = ShortScale::ParseFloat(money);
    }
}

void DemoPool::Update() {
    const float dt = Time::deltaTime;
    if (isDraining) {
        fill = std::max(0.0f, fill - dt / std::max(drainSeconds, 0.1f));
        isDraining = fill > 0.0f;
    }
    const float step = riseSpeed * dt;
    // The clamp limits the move without overshooting: at 0.4 and a dt of 0.02, the level changes
    // by at most 0.008.
    shownFill += std::clamp(fill - shownFill, -step, step);
    if (waterPlane != nullptr && firstDrop != nullptr && goal != nullptr) {
        const glm::vec3 from = firstDrop->GetPosition();
        const glm::vec3 to = goal->GetPosition();
        waterPlane->SetPosition(from + (to - from) * shownFill);
    }
}
