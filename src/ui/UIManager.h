// The heads-up display with its three stage pop-ups, and the one road every rewarded video takes:
// the pending reward, the pause around the video, the reward dispatch and each step's analytics.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ads/AdReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/tween/TweenHandle.h"
#include "ui/AdRewardType.h"
#include "upgrades/UpgradeType.h"

class Animator;
class BonusDroplet;
class Camera;
class GameObject;
class Image;
class PopUpScript;
class Slider;
class Text;
class Transform;

class UIManager : public Component {
public:
    using ShopPurchaseComplete = Event<>;

    static UIManager* Instance;
    // After a shop item has been granted through an ad.
    static ShopPurchaseComplete OnShopPurchaseComplete;

    Text* moneyTMP = nullptr;
    Text* waterLevelTMP = nullptr;
    PopUpScript* missingIncomePopup = nullptr;
    PopUpScript* levelCompletePopup = nullptr;
    PopUpScript* bonusStagePopup = nullptr;  // the one with a video player
    Slider* waterLevelSlider = nullptr;
    GameObject* tutorialGO = nullptr;
    // What the coming rewarded video pays; only the rewarded event clears it.
    AdRewardType adRewardType = AdRewardType::None;
    GameObject* doubleMoneyCounterGO = nullptr;
    Image* doubleMoneyTimerCircle = nullptr;
    float maxDoubleMoneyValue = 0.0f;
    // The double-money offer button's object (it carries the DoubleMoneyScript); shown means the
    // offer is on screen.
    GameObject* doubleMoneyButton = nullptr;
    Transform* doubleMoneyAdStart = nullptr;  // rest, off screen
    Transform* doubleMoneyAdEnd = nullptr;    // shown
    GameObject* dualAdButton = nullptr;       // carries the DualAdScript
    Transform* dualAdStart = nullptr;
    Transform* dualAdEnd = nullptr;
    Transform* moneyCounterSpawnPoint = nullptr;
    float maxWaterLevel = 0.0f;
    Camera* camPP = nullptr;  // the main camera, whose blur the options panel sets
    // Triggers "hideForComplete", "hide", "show" and "transitionHide".
    Animator* uiAnim = nullptr;
    // The form of the dual offer announced last: speed when true, squad when false.
    bool showSpeedAd = true;
    // The tapped special droplet whose video has not paid yet.
    BonusDroplet* tempBonusDroplet = nullptr;

    // What the open pop-ups offer, for scripts and tests: the amounts as paid (the text shows them
    // rounded) and the bonus stage's clip.
    bool isWelcomeBackPopupOpen = false;
    float welcomeBackAmount = 0.0f;
    bool isLevelCompletePopupOpen = false;
    float levelCompleteAmount = 0.0f;
    bool isBonusStagePopupOpen = false;
    std::string bonusStageClip;

    static constexpr glm::vec4 DoubleMoneyGold{1.0f, 0.829308f, 0.4669811f, 1.0f};
    static constexpr float MoneyTintSeconds = 0.25f;
    static constexpr float OfferSlideSeconds = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Display.
    void UpdateMoneyText(float newMoney);
    void SetMaxWaterLevel(float newWaterLevel);
    void UpdateWaterLevel(float newWaterLevel, float waterUpdateSpeed);
    void ToggleTutorial(bool isOn);
    // A ripple on the interface where a tap on the scene touched (screen pixels).
    void ShowTapRipple(glm::vec2 screenPoint);
    static constexpr const char* TapRippleTemplate = "TapRipple";
    void StageComplete();
    // Opens the level-complete pop-up `popUpDelay` seconds of game time from now.
    void CompleteLevel(float levelCompleteMoney, float popUpDelay);
    void OpenWelcomeBackPopup(float currentMissingMoney);
    void OpenBonusStagePopUp();
    void SetDoubleMoneyMaxValue(float newMaxMoneyValue, float newDoubleMoneyValue);
    void UpdateDoubleMoneySlider(float newValue);
    void DoubleMoneyTimeEnd();
    bool IsDoubleMoneyOfferOnScreen() const;

    // The main buttons of the three pop-ups.
    void OnCollectMissingIncomeButtonPressed();
    void OnLevelCompleteButtonPressed();
    void OnDontPlayBonusStageButtonPressed();

    // Offer handlers: each sets the pending reward, reports the trigger and shows a video if one
    // is ready. With none ready nothing more happens and the reward stays pending.
    void OnBonusCollectMissingIncomeButtonPressed();
    void OnBonusLevelCompleteButtonPressed();
    void OnPlayBonusStageButtonPressed();
    void OnDoubleMoneyButtonPressed();
    void OnDualAdButtonPressed();
    void StartFreeUpgradeAd(UpgradeType ugpradeType);
    void BonusDropletPressed(BonusDroplet* bd);
    void GoldenBoyPressed();
    // `purchaseType`: the item's animation or equipment enumerator name.
    void OnShopButtonPressed(const std::string& purchaseType);

    // Timed offers.
    void StartDoubleMoneyAd();
    void StartDualAd(bool isSpeedAd);

    // Analytics of an offer: design events "Rewarded:<name>:<step>:<stage number>", value 0.
    void RewardedSuggested(const std::string& RewardedName);
    void RewardedTriggered(const std::string& RewardedName);
    void RewardedOpened(const std::string& RewardedName);
    void RewardedTaken(const std::string& RewardedName);
    void RewardedFailed(const std::string& RewardedName);

    // Ad-service events. None reads its argument.
    void OnRewardedVideoAdStartedEvent(std::string placement);
    void OnRewardedVideoAdRewardedEvent(AdReward reward);
    void OnRewardedVideoAdEndedEvent();
    void OnRewardedVideoAdClosedEvent(std::string placement);
    void OnRewardedVideoAdShowFailedEvent(std::string reason);
    void OnRewardedVideoAdClickedEvent(std::string placement);
    void OnInterstitialAdOpenedEvent();
    void OnIntersitialAdClosed();
    void OnInterstitialAdClosedEvent();
    void OnInterstitialAdShowFailedEvent(std::string reason);
    void OnInterstitialAdClickedEvent(std::string placement);

    void PauseGame();
    void UnpauseGame();
    // Pays the tapped droplet its own reward, once.
    void RewardBonusDroplet();

    // The reward's enumerator name, letter for letter as analytics receives it; a value outside
    // the enumeration is written as its number.
    static std::string RewardName(AdRewardType type);
    // The description of a pop-up: "{0}" replaced by the short-scale text of the amount rounded
    // to a whole number, halves to even.
    static std::string FormatDescription(const std::string& pattern, float amount);

private:
    Sequence HackySliderFix();
    Sequence LevelCompleteAfterDelay(float levelCompleteMoney, float popUpDelay);
    void ShowLevelCompletePopup(float levelCompleteMoney);
    void ShowBonusStagePopup();
    // Brings back the stage pop-up that waited behind the welcome back, if one did.
    void ShowWaitingPopup();
    void SendRewardedEvent(const std::string& rewardedName, const char* step);
    void RequestRewardedVideo();
    void DispatchReward(AdRewardType reward);
    void HideMissingIncomePopup();
    void HideLevelCompletePopup();
    void HideBonusStagePopup();
    void TintMoney(const glm::vec4& color);
    void PulseMediumUnlessVibrationsOff() const;

    TweenHandle sliderTween;
    TweenHandle greyScaleTween;
    TweenHandle moneyTintTween;
    TweenHandle doubleMoneySlideIn;
    // The life of the droplet BonusDropletPressed recorded: one destroyed before its video paid
    // (its stage unloaded) must not be called, and one taken from the pool again since is a new
    // droplet that was never offered anything.
    const BonusDroplet* recordedBonusDroplet = nullptr;
    ObjectHandle tempBonusDropletLife;
    // One pop-up at a time. The welcome back goes first, since collecting a stage's reward reloads
    // the scene: a level-complete or bonus-stage pop-up due meanwhile waits, hidden, until the
    // welcome back is collected.
    bool isLevelCompleteWaiting = false;
    bool isBonusStageWaiting = false;
};
