#include "ui/DualAdScript.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

void DualAdScript::SetupDualAdButton(bool isSpeedAd) {
    if (speedBoys != nullptr) {
        speedBoys->SetActive(isSpeedAd);
    }
    if (fatBoys != nullptr) {
        fatBoys->SetActive(!isSpeedAd);
    }
    if (bonusTMP != nullptr) {
        bonusTMP->text = isSpeedAd ? speedString : squadString;
    }
    timeRemaining = maxTime;
    UpdateBonusSlider();
}

void DualAdScript::UpdateBonusSlider() {
    if (circleTimer != nullptr) {
        circleTimer->SetFillAmount(timeRemaining / maxTime);
    }
}

void DualAdScript::Update() {
    timeRemaining -= Time::deltaTime;
    if (timeRemaining <= 0.0f) {
        const UIManager* ui = UIManager::Instance;
        if (ui == nullptr || ui->dualAdStart == nullptr) {
            GetGameObject().SetActive(false);
            return;
        }
        std::erase_if(slideBacks, [](const TweenHandle& h) { return !h.IsActive(); });
        // A new move each frame until one completes, each from where the button stands now.
        slideBacks.push_back(
            Tween::Move(GetGameObject(), ui->dualAdStart->GetPosition(), SlideSeconds)
                .OnComplete([this] { GetGameObject().SetActive(false); }));
    }
    UpdateBonusSlider();
}

void DualAdScript::OnDisable() {
    // Moves left over from the slide back must not drag a button shown again right after.
    for (TweenHandle& slide : slideBacks) {
        slide.Cancel();
    }
    slideBacks.clear();
}
