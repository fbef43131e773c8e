#include "ui/DoubleMoneyScript.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

void DoubleMoneyScript::SetupDoubleMoneyAd() {
    timeRemaining = maxTime;
    UpdateBonusSlider();
}

void DoubleMoneyScript::UpdateBonusSlider() {
    if (circleTimer != nullptr) {
        circleTimer->SetFillAmount(timeRemaining / maxTime);
    }
}

void DoubleMoneyScript::Update() {
    timeRemaining -= Time::deltaTime;
    if (timeRemaining <= 0.0f) {
        const UIManager* ui = UIManager::Instance;
        if (ui == nullptr || ui->doubleMoneyAdStart == nullptr) {
            GetGameObject().SetActive(false);
            return;
        }
        std::erase_if(slideBacks, [](const TweenHandle& h) { return !h.IsActive(); });
        // A new move each frame until one completes, each from where the button stands now.
        slideBacks.push_back(
            Tween::Move(GetGameObject(), ui->doubleMoneyAdStart->GetPosition(), SlideSeconds)
                .OnComplete([this] { GetGameObject().SetActive(false); }));
    }
    UpdateBonusSlider();
}

void DoubleMoneyScript::OnDisable() {
    // Moves left over from the slide back must not drag a button announced again right after.
    for (TweenHandle& slide : slideBacks) {
        slide.Cancel();
    }
    slideBacks.clear();
}
