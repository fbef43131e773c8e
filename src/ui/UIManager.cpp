/*
 * Connects the game's interface to gameplay and ads: it shows money and pool level, queues the
 * stage pop-ups and turns watched videos into rewards. An offer's press handler stores what is at
 * stake in adRewardType, reports it and asks for a video. The ad events that follow read that
 * field, and the rewarded event hands it to DispatchReward before resetting it to None. A video or
 * interstitial stops game time and music while it runs. The welcome-back pop-up goes before the
 * other two, which wait behind flags until it closes.
 */
#include "ui/UIManager.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/PersistentObject.h"
#include "droplets/BonusDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "numbers/ShortScale.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shop/ShopManager.h"
#include "ui/DoubleMoneyScript.h"
#include "ui/PopUpScript.h"
#include "upgrades/UpgradeManager.h"

UIManager* UIManager::Instance = nullptr;
UIManager::ShopPurchaseComplete UIManager::OnShopPurchaseComplete;

namespace {

const char* const WelcomeBackTitle = "Welcome Back";
const char* const WelcomeBackPattern = "While you were gone you earned ${0}.";
const char* const LevelCompleteTitle = "Level Complete";
const char* const LevelCompletePattern = "Congratulations on completing the level, here's ${0}.";
const char* const BonusStageTitle = "Bonus Stage";
const char* const BonusStageDescription =
    "Would you like to play a Bonus Level for extra fun and rewards?";

std::string AmountText(float amount) {
    return ShortScale::ParseFloat(amount, 3, 1000000.0f, true);
}

// Stage 0 stands in when there is no gameplay manager, so analytics events can still be built.
int CurrentStageNum() {
    const GameplayManager* gm = GameplayManager::Instance;
    return gm != nullptr ? gm->currentStageNum : 0;
}

AdRewardType FreeUpgradeReward(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed:
            return AdRewardType::FreeSpeedUpgrade;
        case UpgradeType::Size:
            return AdRewardType::FreeSizeUpgrade;
        case UpgradeType::Income:
            return AdRewardType::FreeIncomeUpgrade;
    }
    // Reached when the value matches none of the enumerators, which a cast could produce; the
    // function must still return something.
    return AdRewardType::FreeSpeedUpgrade;
}

AdRewardType BonusDropletReward(BonusDropletType type) {
    switch (type) {
        case BonusDropletType::GoldenDroplet:
            return AdRewardType::GoldenDroplet;
        case BonusDropletType::DoubleSpeedDroplet:
            return AdRewardType::DoubleSpeedDroplet;
        case BonusDropletType::BigDroplet:
            return AdRewardType::BigDroplet;
    }
    return AdRewardType::GoldenDroplet;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void UIManager::Awake() {
    // The latest manager to wake takes over, even if an earlier one still exists.
    Instance = this;
}

void UIManager::OnDestroy() {
    // A newer manager may already have replaced this one, and clearing without the check would
    // wipe out its registration.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UIManager::OnEnable() {
    Listen(GameplayManager::OnMoneyChanged, &UIManager::UpdateMoneyText);
    Listen(GameplayManager::OnStageComplete, &UIManager::StageComplete);
    // An interstitial's closing has two listeners with nearly the same name: this one leaves the
    // level-complete pop-up and loads the next stage, while OnInterstitialAdClosedEvent, joined
    // further down, resumes time and music.
    Listen(AdService::OnInterstitialAdClosedEvent, &UIManager::OnIntersitialAdClosed);
    Listen(PersistentObject::OnDualAdReady, &UIManager::StartDualAd);
    Listen(AdService::OnRewardedVideoAdRewardedEvent, &UIManager::OnRewardedVideoAdRewardedEvent);
    Listen(AdService::OnRewardedVideoAdStartedEvent, &UIManager::OnRewardedVideoAdStartedEvent);
    Listen(AdService::OnRewardedVideoAdEndedEvent, &UIManager::OnRewardedVideoAdEndedEvent);
    Listen(AdService::OnRewardedVideoAdShowFailedEvent,
           &UIManager::OnRewardedVideoAdShowFailedEvent);
    Listen(AdService::OnRewardedVideoAdClosedEvent, &UIManager::OnRewardedVideoAdClosedEvent);
    Listen(AdService::OnRewardedVideoAdClickedEvent, &UIManager::OnRewardedVideoAdClickedEvent);
    Listen(AdService::OnInterstitialAdOpenedEvent, &UIManager::OnInterstitialAdOpenedEvent);
    Listen(AdService::OnInterstitialAdShowFailedEvent, &UIManager::OnInterstitialAdShowFailedEvent);
    Listen(AdService::OnInterstitialAdClosedEvent, &UIManager::OnInterstitialAdClosedEvent);
    Listen(AdService::OnInterstitialAdClickedEvent, &UIManager::OnInterstitialAdClickedEvent);
}

void UIManager::Start() {
    if (GameplayManager::Instance != nullptr) {
        camPP = GameplayManager::Instance->mainCam;
    }
    uiAnim = GetGameObject().GetComponent<Animator>();
    // Corrects the bar a moment later, once the gameplay manager has had time to set its level.
    StartSequence(HackySliderFix());
    if (dualAdButton != nullptr) {
        dualAdButton->SetActive(false);
    }
    if (doubleMoneyButton != nullptr) {
        doubleMoneyButton->SetActive(false);
    }
}

// Shows a full bar first, then after 0.1 seconds jumps to the real level with a zero-length tween.
// Without a gameplay manager the bar stays full.
Sequence UIManager::HackySliderFix() {
    if (waterLevelSlider != nullptr) {
        waterLevelSlider->SetValue(1.0f);
    }
    co_await WaitForSeconds(0.1f);
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm != nullptr) {
        // The first frames' order is the engine's: the camera may have come after this Start.
        if (camPP == nullptr) {
            camPP = gm->mainCam;
        }
        UpdateWaterLevel(gm->currentWaterLevel, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Display

void UIManager::UpdateMoneyText(float newMoney) {
    if (moneyTMP != nullptr) {
        moneyTMP->text = AmountText(newMoney);
    }
}

void UIManager::SetMaxWaterLevel(float newWaterLevel) {
    // The goal must be stored before the update, which divides by it and prints it on the label's
    // second line.
    maxWaterLevel = newWaterLevel;
    UpdateWaterLevel(0.0f, 0.0f);
}

// The label changes at once, while the bar and the grey filter move over `waterUpdateSpeed`, which
// is a duration: 0 means no animation. At level 250 of a 1000 goal the share is 0.25, so the bar
// goes to 0.25 and the grey weight to 0.75.
void UIManager::UpdateWaterLevel(float newWaterLevel, float waterUpdateSpeed) {
    if (waterLevelTMP != nullptr) {
        waterLevelTMP->text = AmountText(newWaterLevel) + "<br>" + AmountText(maxWaterLevel);
    }
    // A stage with no goal yet shows an empty pool rather than a bar of NaN.
    const float share = maxWaterLevel > 0.0f ? newWaterLevel / maxWaterLevel : 0.0f;
    if (waterLevelSlider != nullptr) {
        // The tween's lambdas hold this raw pointer rather than `this`, so the tween is linked to
        // the object that owns the slider.
        Slider* slider = waterLevelSlider;
        // Landings come faster than the bar animates; each new level replaces the last move
        // instead of racing it.
        sliderTween.Cancel();
        sliderTween = Tween::Float([slider] { return slider->GetValue(); },
                                   [slider](float value) { slider->SetValue(value); }, share,
                                   waterUpdateSpeed)
                          .LinkTo(slider->GetGameObject());
    }
    const GameplayManager* gm = GameplayManager::Instance;
    // Colour returns to the stage as the pool fills, so the grey weight is the share subtracted
    // from 1. This applies to stages that have a grey camera, and when the manager has the effect
    // turned on.
    if (gm != nullptr && gm->enableProgressiveColorization && gm->activeStage != nullptr &&
        gm->activeStage->greyScaler != nullptr) {
        Camera* greyScaler = gm->activeStage->greyScaler;
        greyScaleTween.Cancel();
        greyScaleTween =
            Tween::Float([greyScaler] { return greyScaler->greyScaleWeight; },
                         [greyScaler](float weight) { greyScaler->greyScaleWeight = weight; },
                         1.0f - share, waterUpdateSpeed)
                .LinkTo(greyScaler->GetGameObject());
    }
}

void UIManager::ToggleTutorial(bool isOn) {
    if (tutorialGO != nullptr) {
        tutorialGO->SetActive(isOn);
    }
}

void UIManager::StageComplete() {
    AudioManager::Get().PlaySoundGroup("Fanfare");
    if (uiAnim != nullptr) {
        uiAnim->SetTrigger("hideForComplete");
    }
}

// Stores the window's full length in any case, but shows the counter and the gold tint just when
// some time is left, as when a window is still running from before.
void UIManager::SetDoubleMoneyMaxValue(float newMaxMoneyValue, float newDoubleMoneyValue) {
    maxDoubleMoneyValue = newMaxMoneyValue;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!(newDoubleMoneyValue > 0.0f)) {
        return;
    }
    if (doubleMoneyCounterGO != nullptr) {
        doubleMoneyCounterGO->SetActive(true);
    }
    TintMoney(DoubleMoneyGold);
    UpdateDoubleMoneySlider(newDoubleMoneyValue);
}

// The ring shows the part of the window still left: 15 seconds of a 60-second window fill a
// quarter of it. The maximum comes from SetDoubleMoneyMaxValue, so that has to be called first.
void UIManager::UpdateDoubleMoneySlider(float newValue) {
    // With no window length set there is nothing to show a share of.
    if (doubleMoneyTimerCircle != nullptr && maxDoubleMoneyValue > 0.0f) {
        doubleMoneyTimerCircle->SetFillAmount(newValue / maxDoubleMoneyValue);
    }
}

void UIManager::DoubleMoneyTimeEnd() {
    if (doubleMoneyCounterGO != nullptr) {
        doubleMoneyCounterGO->SetActive(false);
    }
    // White multiplies out to the label's plain look, undoing the gold from TintMoney.
    TintMoney(glm::vec4(1.0f));
}

// Goes by the button's active flag, so the answer is also true while the button is sliding in or
// back.
bool UIManager::IsDoubleMoneyOfferOnScreen() const {
    return doubleMoneyButton != nullptr && doubleMoneyButton->IsActiveSelf();
}

// Both the start and the end of a double-money window come through here and share one tween
// handle, which lets the later call win.
void UIManager::TintMoney(const glm::vec4& color) {
    if (moneyTMP == nullptr) {
        return;
    }
    Text* label = moneyTMP;
    // The end of a window right after its start must not be overtaken by the start's tint.
    moneyTintTween.Cancel();
    moneyTintTween =
        Tween::Color([label] { return label->color; }, [label](glm::vec4 c) { label->color = c; },
                     color, MoneyTintSeconds)
            .LinkTo(label->GetGameObject());
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

std::string UIManager::FormatDescription(const std::string& pattern, float amount) {
    std::string result = pattern;
    const std::size_t at = result.find("{0}");
    if (at != std::string::npos) {
        // nearbyint rounds in the default mode, to nearest with halves to even.
        result.replace(at, 3, AmountText(std::nearbyint(amount)));
    }
    return result;
}

// Takes the screen from either of the other pop-ups: an open one is hidden and marked as waiting,
// and HideMissingIncomePopup brings it back later. The level-complete sum survives in
// levelCompleteAmount, so nothing has to be passed along.
void UIManager::OpenWelcomeBackPopup(float currentMissingMoney) {
    if (isLevelCompletePopupOpen) {
        HideLevelCompletePopup();
        isLevelCompleteWaiting = true;
    }
    if (isBonusStagePopupOpen) {
        HideBonusStagePopup();
        isBonusStageWaiting = true;
    }
    RewardedSuggested(RewardName(AdRewardType::MissingIncome));
    const std::string description = FormatDescription(WelcomeBackPattern, currentMissingMoney);
    isWelcomeBackPopupOpen = true;
    welcomeBackAmount = currentMissingMoney;
    if (missingIncomePopup != nullptr) {
        missingIncomePopup->SetupButton(
            WelcomeBackTitle, description, [this] { OnCollectMissingIncomeButtonPressed(); },
            [this] { OnBonusCollectMissingIncomeButtonPressed(); });
    }
}

void UIManager::CompleteLevel(float levelCompleteMoney, float popUpDelay) {
    StartSequence(LevelCompleteAfterDelay(levelCompleteMoney, popUpDelay));
}

// The parameters are plain values, so the sequence's own copies outlast the CompleteLevel call
// that started it.
Sequence UIManager::LevelCompleteAfterDelay(float levelCompleteMoney, float popUpDelay) {
    co_await WaitForSeconds(popUpDelay);
    // Tested after the wait, because the welcome-back pop-up may have opened during the delay. The
    // sum is kept for ShowWaitingPopup, and no Suggested event is sent until the pop-up really
    // shows.
    if (isWelcomeBackPopupOpen) {
        levelCompleteAmount = levelCompleteMoney;
        isLevelCompleteWaiting = true;
        co_return;
    }
    ShowLevelCompletePopup(levelCompleteMoney);
}

void UIManager::ShowLevelCompletePopup(float levelCompleteMoney) {
    const std::string description = FormatDescription(LevelCompletePattern, levelCompleteMoney);
    RewardedSuggested(RewardName(AdRewardType::StageComplete));
    isLevelCompletePopupOpen = true;
    // Kept so that the same sum can be shown again if the welcome-back pop-up pushes this one
    // aside.
    levelCompleteAmount = levelCompleteMoney;
    if (levelCompletePopup != nullptr) {
        levelCompletePopup->SetupButton(
            LevelCompleteTitle, description, [this] { OnLevelCompleteButtonPressed(); },
            [this] { OnBonusLevelCompleteButtonPressed(); });
    }
}

// Called while the welcome-back pop-up is up, it just leaves a flag; the clip is chosen when the
// pop-up finally shows.
void UIManager::OpenBonusStagePopUp() {
    if (isWelcomeBackPopupOpen) {
        isBonusStageWaiting = true;
        return;
    }
    ShowBonusStagePopup();
}

void UIManager::ShowBonusStagePopup() {
    RewardedSuggested(RewardName(AdRewardType::BonusStage));
    // Without a gameplay manager the clip name is empty, and the overload that takes a clip is
    // used all the same.
    bonusStageClip = GameplayManager::Instance != nullptr
                         ? GameplayManager::Instance->GetBonusStageVideoClip()
                         : std::string();
    isBonusStagePopupOpen = true;
    if (bonusStagePopup != nullptr) {
        bonusStagePopup->SetupButton(
            BonusStageTitle, BonusStageDescription, [this] { OnDontPlayBonusStageButtonPressed(); },
            [this] { OnPlayBonusStageButtonPressed(); }, bonusStageClip);
    }
}

// Closes the welcome-back pop-up for both outcomes, the plain button and the watched video. Its
// flag is cleared and its object hidden before the next pop-up opens, so two are not on screen
// together.
void UIManager::HideMissingIncomePopup() {
    isWelcomeBackPopupOpen = false;
    if (missingIncomePopup != nullptr) {
        missingIncomePopup->GetGameObject().SetActive(false);
    }
    ShowWaitingPopup();
}

// Opens at most one pop-up per call, with level complete ahead of the bonus stage. The flag is
// cleared before showing, so the same wait is not served twice.
void UIManager::ShowWaitingPopup() {
    if (isLevelCompleteWaiting) {
        isLevelCompleteWaiting = false;
        ShowLevelCompletePopup(levelCompleteAmount);
    } else if (isBonusStageWaiting) {
        isBonusStageWaiting = false;
        ShowBonusStagePopup();
    }
}

// Works just as well when the pop-up is not open, which matters because a closing interstitial
// calls it without checking.
void UIManager::HideLevelCompletePopup() {
    isLevelCompletePopupOpen = false;
    if (levelCompletePopup != nullptr) {
        levelCompletePopup->GetGameObject().SetActive(false);
    }
}

void UIManager::HideBonusStagePopup() {
    isBonusStagePopupOpen = false;
    if (bonusStagePopup != nullptr) {
        bonusStagePopup->GetGameObject().SetActive(false);
    }
}

// The money is handed over before the pop-up closes, because closing may open the next one
// straight away. False marks the plain outcome; DispatchReward passes true after a video.
void UIManager::OnCollectMissingIncomeButtonPressed() {
    PulseMediumUnlessVibrationsOff();
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->RewardMissingIncome(false);
    }
    HideMissingIncomePopup();
}

// The plain way out of a finished stage: false here, true in DispatchReward once a video has been
// watched.
void UIManager::OnLevelCompleteButtonPressed() {
    HideLevelCompletePopup();
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->LoadNextStage(false);
    }
}

void UIManager::OnDontPlayBonusStageButtonPressed() {
    HideBonusStagePopup();
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->TransitionToNextStage();
    }
}

// Without a gameplay manager the setting can't be read, and no pulse is played.
void UIManager::PulseMediumUnlessVibrationsOff() const {
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm != nullptr && !gm->disableVibrations) {
        Haptics::Play(HapticType::MediumImpact);
    }
}

// ---------------------------------------------------------------------------------------------
// Offers

void UIManager::RequestRewardedVideo() {
    AdService& ads = AdService::Get();
    if (ads.IsRewardedVideoAvailable()) {
        ads.ShowRewardedVideo();
    }
}

// Leaves the pop-up open: DispatchReward closes it once the video has paid out, so after a failed
// or abandoned video the player still has both choices.
void UIManager::OnBonusCollectMissingIncomeButtonPressed() {
    PulseMediumUnlessVibrationsOff();
    adRewardType = AdRewardType::MissingIncome;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::OnBonusLevelCompleteButtonPressed() {
    adRewardType = AdRewardType::StageComplete;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::OnPlayBonusStageButtonPressed() {
    PulseMediumUnlessVibrationsOff();
    adRewardType = AdRewardType::BonusStage;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::OnDoubleMoneyButtonPressed() {
    adRewardType = AdRewardType::DoubleMoney;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::OnDualAdButtonPressed() {
    // Follows the form last chosen by StartDualAd, so the reward matches the offer that was
    // announced.
    adRewardType = showSpeedAd ? AdRewardType::DoubleSpeedDroplet : AdRewardType::BigDroplet;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::StartFreeUpgradeAd(UpgradeType ugpradeType) {
    adRewardType = FreeUpgradeReward(ugpradeType);
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

// Remembers the droplet for the length of the video, during which it may disappear. The handle
// taken here lets RewardBonusDroplet tell whether the object still lives, and a null droplet is
// ignored before anything is changed or reported.
void UIManager::BonusDropletPressed(BonusDroplet* bd) {
    if (bd == nullptr) {
        return;
    }
    tempBonusDroplet = bd;
    // Marks which pointer the life handle belongs to, in case tempBonusDroplet is later set to
    // another droplet.
    recordedBonusDroplet = bd;
    tempBonusDropletLife = bd->GetGameObject().GetHandle();
    adRewardType = BonusDropletReward(bd->bonusDropletType);
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::GoldenBoyPressed() {
    adRewardType = AdRewardType::GoldenDroplet;
    RewardedTriggered(RewardName(adRewardType));
    RequestRewardedVideo();
}

void UIManager::OnShopButtonPressed(const std::string& purchaseType) {
    adRewardType = AdRewardType::ShopPurchase;
    // The item is added to the Triggered event alone; the later steps are named from adRewardType,
    // which does not carry it.
    RewardedTriggered(RewardName(adRewardType) + "_" + purchaseType);
    RequestRewardedVideo();
}

// Makes the offer when a video is ready to back it. The button is activated, its 30-second
// countdown restarted, and then it slides to its end position; with no end position it appears
// where it stands, without the whoosh.
void UIManager::StartDoubleMoneyAd() {
    if (!AdService::Get().IsRewardedVideoAvailable()) {
        return;
    }
    RewardedSuggested(RewardName(AdRewardType::DoubleMoney));
    if (doubleMoneyButton == nullptr) {
        return;
    }
    doubleMoneyButton->SetActive(true);
    if (DoubleMoneyScript* offer = doubleMoneyButton->GetComponent<DoubleMoneyScript>()) {
        offer->SetupDoubleMoneyAd();
    }
    Haptics::Play(HapticType::Failure);
    if (doubleMoneyAdEnd != nullptr) {
        // An earlier slide-in is dropped first so that two moves don't pull on the button. The new
        // handle is kept because DispatchReward has to stop the slide if the offer is taken early.
        doubleMoneySlideIn.Cancel();
        doubleMoneySlideIn =
            Tween::Move(*doubleMoneyButton, doubleMoneyAdEnd->GetPosition(), OfferSlideSeconds);
        AudioManager::Get().PlaySoundGroup("Whoosh");
    }
}

void UIManager::StartDualAd(bool isSpeedAd) {
    const GameplayManager* gm = GameplayManager::Instance;
    // The squad offer is dropped during a bonus level, before showSpeedAd changes; the speed offer
    // goes through.
    if (!isSpeedAd && gm != nullptr && gm->IsBonusLevelActive()) {
        return;
    }
    showSpeedAd = isSpeedAd;
    if (!AdService::Get().IsRewardedVideoAvailable()) {
        return;
    }
    RewardedSuggested(
        RewardName(isSpeedAd ? AdRewardType::DoubleSpeedDroplet : AdRewardType::BigDroplet));
}

// ---------------------------------------------------------------------------------------------
// Analytics

std::string UIManager::RewardName(AdRewardType type) {
    const char* name = AdRewardTypeName(type);
    // A type without a name is reported by its number, so the event still tells the types apart.
    return name != nullptr ? name : std::to_string(static_cast<std::int32_t>(type));
}

// Joins the parts into one path ending in the stage number. Each step brings its own colons: a
// reward named X suggested on stage 3 becomes "Rewarded:X:Suggested:3".
void UIManager::SendRewardedEvent(const std::string& rewardedName, const char* step) {
    AnalyticsService::Get().NewDesignEvent(
        "Rewarded:" + rewardedName + step + std::to_string(CurrentStageNum()), 0.0f);
}

void UIManager::RewardedSuggested(const std::string& RewardedName) {
    SendRewardedEvent(RewardedName, ":Suggested:");
}

void UIManager::RewardedTriggered(const std::string& RewardedName) {
    SendRewardedEvent(RewardedName, ":Triggered:");
}

void UIManager::RewardedOpened(const std::string& RewardedName) {
    SendRewardedEvent(RewardedName, ":Opened:");
}

void UIManager::RewardedTaken(const std::string& RewardedName) {
    SendRewardedEvent(RewardedName, ":Taken:");
}

void UIManager::RewardedFailed(const std::string& RewardedName) {
    SendRewardedEvent(RewardedName, ":Failed:");
}

// ---------------------------------------------------------------------------------------------
// Ad-service events

void UIManager::PauseGame() {
    // Waits that run on game time stand still too, such as the main button's delay in a pop-up
    // behind the video.
    Time::timeScale = 0.0f;
    AudioManager::Get().PausePlaylist();
}

void UIManager::UnpauseGame() {
    // Sets the normal speed outright instead of restoring a saved one, so the second of two ad
    // events in a row leaves the time scale unchanged.
    Time::timeScale = 1.0f;
    AudioManager::Get().UnpausePlaylist();
}

void UIManager::OnRewardedVideoAdStartedEvent(std::string /*placement*/) {
    RewardedOpened(RewardName(adRewardType));
    PauseGame();
}

void UIManager::OnRewardedVideoAdRewardedEvent(AdReward /*reward*/) {
    // Reported before the reset below, while adRewardType still names the reward.
    RewardedTaken(RewardName(adRewardType));
    DispatchReward(adRewardType);
    // A second rewarded event for the same video then finds None and pays nothing.
    adRewardType = AdRewardType::None;
}

// Pays out one reward and tidies up the offer it came from. Gameplay, upgrades and shop may each
// be absent, for instance while scenes change, so each is checked; the interface part of a case
// runs regardless.
void UIManager::DispatchReward(AdRewardType reward) {
    GameplayManager* gm = GameplayManager::Instance;
    UpgradeManager* upgrades = UpgradeManager::Instance;
    switch (reward) {
        case AdRewardType::None:
            break;
        case AdRewardType::MissingIncome:
            if (gm != nullptr) {
                gm->RewardMissingIncome(true);
            }
            // Comes after the payout because it may open a waiting pop-up.
            HideMissingIncomePopup();
            break;
        case AdRewardType::StageComplete:
            // Hidden before the next stage loads, the same order as for the plain button.
            HideLevelCompletePopup();
            if (gm != nullptr) {
                gm->LoadNextStage(true);
            }
            break;
        case AdRewardType::DoubleMoney:
            if (doubleMoneyButton != nullptr) {
                // A slide-in still under way must not carry the hidden button back on screen.
                doubleMoneySlideIn.Cancel();
                if (doubleMoneyAdStart != nullptr) {
                    // Puts the button back at its start, so that the next offer slides in from
                    // there instead of from where this one was taken.
                    doubleMoneyButton->transform.SetPosition(doubleMoneyAdStart->GetPosition());
                }
                doubleMoneyButton->SetActive(false);
            }
            if (doubleMoneyCounterGO != nullptr) {
                doubleMoneyCounterGO->SetActive(true);
            }
            TintMoney(DoubleMoneyGold);
            if (gm != nullptr) {
                gm->RewardDoubleMoney();
            }
            break;
        case AdRewardType::GoldenDroplet:
            RewardBonusDroplet();
            break;
        case AdRewardType::DoubleSpeedDroplet:
            if (gm != nullptr) {
                gm->ActivateSpeedBonus();
            }
            // This reward can come from a pressed droplet or from the dual offer button. With no
            // droplet remembered, the call returns at once and the speed bonus alone is given.
            RewardBonusDroplet();
            break;
        case AdRewardType::BigDroplet:
            if (gm != nullptr) {
                gm->ActiveSquadBonus();
            }
            RewardBonusDroplet();
            break;
        case AdRewardType::FreeIncomeUpgrade:
            if (upgrades != nullptr) {
                upgrades->UpgradeIncome(true);
            }
            if (gm != nullptr) {
                gm->DisableFreeUpgrade();
            }
            break;
        case AdRewardType::FreeSizeUpgrade:
            if (upgrades != nullptr) {
                upgrades->UpgradeDropletSize(true);
            }
            if (gm != nullptr) {
                gm->DisableFreeUpgrade();
            }
            break;
        case AdRewardType::FreeSpeedUpgrade:
            if (upgrades != nullptr) {
                upgrades->UpgradeSpawnRate(true);
            }
            if (gm != nullptr) {
                gm->DisableFreeUpgrade();
            }
            break;
        case AdRewardType::BonusStage:
            HideBonusStagePopup();
            if (gm != nullptr) {
                gm->ActivateBonusStage();
            }
            break;
        case AdRewardType::ShopPurchase:
            // The purchase is confirmed before the event is raised, so listeners that refresh
            // themselves run after ConfirmShopPurchase.
            if (ShopManager::Instance != nullptr) {
                ShopManager::Instance->ConfirmShopPurchase();
            }
            if (OnShopPurchaseComplete.ListenerCount() > 0) {
                OnShopPurchaseComplete.Raise();
            }
            break;
    }
}

// Rewards the remembered droplet once, provided it outlived the video.
void UIManager::RewardBonusDroplet() {
    BonusDroplet* droplet = tempBonusDroplet;
    if (droplet == nullptr) {
        return;
    }
    // Both pointers are cleared before the droplet is called, so a repeated call finds nothing
    // left to reward.
    tempBonusDroplet = nullptr;
    const bool isRecorded = droplet == recordedBonusDroplet;
    recordedBonusDroplet = nullptr;
    // The pointers are compared without being followed, so a dead droplet is not touched. The
    // handle speaks for the droplet recorded at the press; one set by other means has no handle to
    // check and is rewarded as it is.
    if (isRecorded && !tempBonusDropletLife) {
        return;
    }
    droplet->DropletRewarded();
}

// The end and the closing of a video both resume the game, so it does not depend on which of them
// arrives first.
void UIManager::OnRewardedVideoAdEndedEvent() {
    UnpauseGame();
}

void UIManager::OnRewardedVideoAdClosedEvent(std::string /*placement*/) {
    UnpauseGame();
}

// Keeps adRewardType and any open pop-up as they are, so the player can press again or take the
// plain outcome. Resuming covers a video that failed after the game was paused.
void UIManager::OnRewardedVideoAdShowFailedEvent(std::string /*reason*/) {
    RewardedFailed(RewardName(adRewardType));
    UnpauseGame();
}

void UIManager::OnRewardedVideoAdClickedEvent(std::string /*placement*/) {
    AnalyticsService::Get().NewAdEvent(AdAction::Clicked, AdKind::RewardedVideo, "",
                                       RewardName(adRewardType));
}

void UIManager::OnInterstitialAdOpenedEvent() {
    AnalyticsService::Get().NewAdEvent(AdAction::Show, AdKind::Interstitial, "", "");
    PauseGame();
}

// Closing the interstitial moves the game on just as the level-complete button does, with the
// plain reward.
void UIManager::OnIntersitialAdClosed() {
    HideLevelCompletePopup();
    if (GameplayManager::Instance != nullptr) {
        GameplayManager::Instance->LoadNextStage(false);
    }
}

void UIManager::OnInterstitialAdClosedEvent() {
    UnpauseGame();
}

void UIManager::OnInterstitialAdShowFailedEvent(std::string /*reason*/) {
    UnpauseGame();
}

void UIManager::OnInterstitialAdClickedEvent(std::string /*placement*/) {
    AnalyticsService::Get().NewAdEvent(AdAction::Clicked, AdKind::Interstitial, "", "");
}

// Draws a pooled ripple under the interface's own transform. Without the template, or if the
// spawned object has no RectTransform, nothing is placed.
void UIManager::ShowTapRipple(glm::vec2 screenPoint) {
    ObjectPool& pool = ObjectPool::Get();
    if (!pool.HasTemplate(TapRippleTemplate)) {
        return;
    }
    // The spawn position is provisional, as the anchored position set below decides where the
    // ripple appears; the quaternion, written w first, means no rotation.
    GameObject* ripple = pool.Spawn(TapRippleTemplate, GetTransform().GetPosition(),
                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    RectTransform* rect = ripple != nullptr ? ripple->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    // Pinned to the bottom left of the interface, at the touch from there in canvas units.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    const RectTransform::Frame frame = RectTransform::FrameOf(GetGameObject());
    // Local coordinates need not start at the corner, so the rectangle's minimum is subtracted:
    // with a minimum of (-400, -300), a touch at local (-100, 50) lands at (300, 350) from the
    // bottom left.
    rect->anchoredPosition =
        frame.ToLocal(RectTransform::ScreenToCanvas(screenPoint)) - frame.localRect.Min();
}
