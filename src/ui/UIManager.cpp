#include "ui/UIManager.h"

#include <cmath>
#include <vector>

#include "gameplay/GameplayManager.h"
#include "numbers/ShortScale.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

UIManager* UIManager::Instance = nullptr;
UIManager::ShopPurchaseComplete UIManager::OnShopPurchaseComplete;

namespace {

std::string AmountText(float amount) {
    return ShortScale::ParseFloat(amount, 3, 1000000.0f, true);
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
}

void UIManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UIManager::OnEnable() {
    moneyToken = GameplayManager::OnMoneyChanged.Join(this, &UIManager::UpdateMoneyText);
    stageCompleteToken = GameplayManager::OnStageComplete.Join(this, &UIManager::StageComplete);
}

void UIManager::OnDisable() {
    GameplayManager::OnMoneyChanged.Leave(moneyToken);
    GameplayManager::OnStageComplete.Leave(stageCompleteToken);
}

void UIManager::Start() {
    if (uiAnim == nullptr) {
        uiAnim = GetGameObject().GetComponent<Animator>();
    }
    StartSequence(HackySliderFix());
    if (dualAdButton != nullptr) {
        dualAdButton->SetActive(false);
    }
    if (doubleMoneyButton != nullptr) {
        doubleMoneyButton->SetActive(false);
    }
}

Sequence UIManager::HackySliderFix() {
    if (waterLevelSlider != nullptr) {
        waterLevelSlider->SetValue(1.0f);
    }
    co_await WaitForSeconds(0.1f);
    if (GameplayManager::Instance != nullptr) {
        UpdateWaterLevel(GameplayManager::Instance->currentWaterLevel, 0.0f);
    }
}

void UIManager::UpdateMoneyText(float newMoney) {
    if (moneyTMP != nullptr) {
        moneyTMP->text = AmountText(newMoney);
    }
}

void UIManager::SetMaxWaterLevel(float newWaterLevel) {
    maxWaterLevel = newWaterLevel;
    UpdateWaterLevel(0.0f, 0.0f);
}

void UIManager::UpdateWaterLevel(float newWaterLevel, float waterUpdateSpeed) {
    if (waterLevelTMP != nullptr) {
        waterLevelTMP->text = AmountText(newWaterLevel) + "<br>" + AmountText(maxWaterLevel);
    }
    if (waterLevelSlider != nullptr) {
        const float share = maxWaterLevel > 0.0f ? newWaterLevel / maxWaterLevel : 0.0f;
        Slider* slider = waterLevelSlider;
        // A newer level replaces the animation of the last one instead of racing it.
        sliderTween.Cancel();
        sliderTween = Tween::Float([slider] { return slider->GetValue(); },
                                   [slider](float value) { slider->SetValue(value); }, share,
                                   waterUpdateSpeed)
                          .LinkTo(slider->GetGameObject());
    }
}

void UIManager::ToggleTutorial(bool isOn) {
    if (tutorialGO != nullptr) {
        tutorialGO->SetActive(isOn);
    }
}

void UIManager::StageComplete() {
    if (uiAnim != nullptr) {
        uiAnim->SetTrigger("hideForComplete");
    }
}

void UIManager::CompleteLevel(float levelCompleteMoney, float popUpDelay) {
    StartSequence(LevelCompleteAfterDelay(levelCompleteMoney, popUpDelay));
}

Sequence UIManager::LevelCompleteAfterDelay(float levelCompleteMoney, float popUpDelay) {
    co_await WaitForSeconds(popUpDelay);
    isLevelCompletePopupOpen = true;
    levelCompleteAmount = levelCompleteMoney;
    ShowPopup(levelCompletePopup, "Level Complete",
              FormatDescription("Congratulations on completing the level, here's ${0}.",
                                levelCompleteMoney));
}

void UIManager::OpenWelcomeBackPopup(float currentMissingMoney) {
    isWelcomeBackPopupOpen = true;
    welcomeBackAmount = currentMissingMoney;
    ShowPopup(missingIncomePopup, "Welcome Back",
              FormatDescription("While you were gone you earned ${0}.", currentMissingMoney));
}

void UIManager::OpenBonusStagePopUp() {
    isBonusStagePopupOpen = true;
    bonusStageClip = GameplayManager::Instance != nullptr
                         ? GameplayManager::Instance->GetBonusStageVideoClip()
                         : "";
    ShowPopup(bonusStagePopup, "Bonus Stage",
              "Would you like to play a Bonus Level for extra fun and rewards?");
}

void UIManager::OnCollectMissingIncomeButtonPressed() {
    if (GameplayManager::Instance != nullptr && !GameplayManager::Instance->disableVibrations) {
        Haptics::Play(HapticType::MediumImpact);
    }
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->RewardMissingIncome(false);
    }
    isWelcomeBackPopupOpen = false;
    HidePopup(missingIncomePopup);
}

void UIManager::OnLevelCompleteButtonPressed() {
    isLevelCompletePopupOpen = false;
    HidePopup(levelCompletePopup);
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->LoadNextStage(false);
    }
}

void UIManager::OnDontPlayBonusStageButtonPressed() {
    isBonusStagePopupOpen = false;
    HidePopup(bonusStagePopup);
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->TransitionToNextStage();
    }
}

void UIManager::SetDoubleMoneyMaxValue(float newMaxMoneyValue, float newDoubleMoneyValue) {
    maxDoubleMoneyValue = newMaxMoneyValue;
    if (newDoubleMoneyValue <= 0.0f) {
        return;
    }
    if (doubleMoneyCounterGO != nullptr) {
        doubleMoneyCounterGO->SetActive(true);
    }
    TintMoney(DoubleMoneyGold);
    UpdateDoubleMoneySlider(newDoubleMoneyValue);
}

void UIManager::UpdateDoubleMoneySlider(float newValue) {
    if (doubleMoneyTimerCircle != nullptr && maxDoubleMoneyValue > 0.0f) {
        doubleMoneyTimerCircle->SetFillAmount(newValue / maxDoubleMoneyValue);
    }
}

void UIManager::DoubleMoneyTimeEnd() {
    if (doubleMoneyCounterGO != nullptr) {
        doubleMoneyCounterGO->SetActive(false);
    }
    TintMoney(glm::vec4(1.0f));
}

void UIManager::StartDoubleMoneyAd() {}

bool UIManager::IsDoubleMoneyOfferOnScreen() const {
    return doubleMoneyButton != nullptr && doubleMoneyButton->IsActiveSelf();
}

void UIManager::TintMoney(const glm::vec4& color) {
    if (moneyTMP == nullptr) {
        return;
    }
    Text* label = moneyTMP;
    Tween::Color([label] { return label->color; }, [label](glm::vec4 c) { label->color = c; },
                 color, 0.25f)
        .LinkTo(label->GetGameObject());
}

std::string UIManager::FormatDescription(const std::string& pattern, float amount) {
    std::string result = pattern;
    const std::size_t at = result.find("{0}");
    if (at != std::string::npos) {
        result.replace(at, 3, AmountText(std::nearbyint(amount)));
    }
    return result;
}

void UIManager::ShowPopup(GameObject* popup, const std::string& title,
                          const std::string& description) {
    if (popup == nullptr) {
        return;
    }
    std::vector<Text*> texts;
    popup->GetComponentsInChildren<Text>(texts);
    if (!texts.empty()) {
        texts.front()->text = title;
    }
    if (texts.size() > 1) {
        texts[1]->text = description;
    }
    popup->SetActive(true);
}

void UIManager::HidePopup(GameObject* popup) {
    if (popup != nullptr) {
        popup->SetActive(false);
    }
}
