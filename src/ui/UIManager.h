// The heads-up display and the stage pop-ups: money, the water bar and its text, the double-money
// counter, the tutorial hint, and the welcome-back, level-complete and bonus-stage pop-ups.
//
// For now the pop-ups are plain panels that remember what they offer, and the ad offers do
// nothing; the full interface (pop-up buttons, the ad flow, the timed offers) builds on this.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/tween/TweenHandle.h"
#include "ui/AdRewardType.h"

class Animator;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;

class UIManager : public Component {
public:
    using ShopPurchaseComplete = Event<>;

    static UIManager* Instance;
    static ShopPurchaseComplete OnShopPurchaseComplete;

    Text* moneyTMP = nullptr;
    Text* waterLevelTMP = nullptr;
    // The three pop-up panels; a Text among each one's children shows its description.
    GameObject* missingIncomePopup = nullptr;
    GameObject* levelCompletePopup = nullptr;
    GameObject* bonusStagePopup = nullptr;
    Slider* waterLevelSlider = nullptr;
    GameObject* tutorialGO = nullptr;
    AdRewardType adRewardType = AdRewardType::None;
    GameObject* doubleMoneyCounterGO = nullptr;
    Image* doubleMoneyTimerCircle = nullptr;
    float maxDoubleMoneyValue = 0.0f;
    GameObject* doubleMoneyButton = nullptr;  // the double-money offer; shown means on screen
    Transform* doubleMoneyAdStart = nullptr;
    Transform* doubleMoneyAdEnd = nullptr;
    GameObject* dualAdButton = nullptr;
    Transform* dualAdStart = nullptr;
    Transform* dualAdEnd = nullptr;
    Transform* moneyCounterSpawnPoint = nullptr;
    float maxWaterLevel = 0.0f;
    Animator* uiAnim = nullptr;
    bool showSpeedAd = true;

    // What the open pop-ups offer: the amounts as paid (the text shows them rounded).
    bool isWelcomeBackPopupOpen = false;
    float welcomeBackAmount = 0.0f;
    bool isLevelCompletePopupOpen = false;
    float levelCompleteAmount = 0.0f;
    bool isBonusStagePopupOpen = false;
    std::string bonusStageClip;

    static constexpr glm::vec4 DoubleMoneyGold{1.0f, 0.829308f, 0.4669811f, 1.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateMoneyText(float newMoney);
    void SetMaxWaterLevel(float newWaterLevel);
    void UpdateWaterLevel(float newWaterLevel, float waterUpdateSpeed);
    void ToggleTutorial(bool isOn);
    void StageComplete();
    void CompleteLevel(float levelCompleteMoney, float popUpDelay);
    void OpenWelcomeBackPopup(float currentMissingMoney);
    void OpenBonusStagePopUp();
    void SetDoubleMoneyMaxValue(float newMaxMoneyValue, float newDoubleMoneyValue);
    void UpdateDoubleMoneySlider(float newValue);
    void DoubleMoneyTimeEnd();
    // Offers the double-money ad. No ad service is wired yet, so the offer does not appear.
    void StartDoubleMoneyAd();
    // The double-money offer is on screen.
    bool IsDoubleMoneyOfferOnScreen() const;

    // The main buttons of the three pop-ups.
    void OnCollectMissingIncomeButtonPressed();
    void OnLevelCompleteButtonPressed();
    void OnDontPlayBonusStageButtonPressed();

    // The description of a pop-up: "{0}" replaced by the short-scale text of the amount rounded
    // to a whole number, halves to even.
    static std::string FormatDescription(const std::string& pattern, float amount);

private:
    Sequence HackySliderFix();
    Sequence LevelCompleteAfterDelay(float levelCompleteMoney, float popUpDelay);
    static void ShowPopup(GameObject* popup, const std::string& title,
                          const std::string& description);
    static void HidePopup(GameObject* popup);
    void TintMoney(const glm::vec4& color);

    EventToken moneyToken;
    EventToken stageCompleteToken;
    TweenHandle sliderTween;
};
