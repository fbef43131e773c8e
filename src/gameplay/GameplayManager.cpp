/*
 * Runs a stage from load to completion: it turns time, taps and landed water into spawns, money
 * and progress, and announces changes through static events. Start loads the save, slots placed
 * bonus stages into the list and builds the current stage; Update then runs the timers and spawns.
 * Water comes back through WaterAdded, which pays income and, at the goal, completes the stage.
 * From there isLevelComplete halts play, and LoadNextStage pays the reward and either offers a
 * bonus stage or saves and leaves. Tap boost and ad bonus share speedMultiplier, each multiplying
 * on start and dividing on end.
 */
#include "gameplay/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "app/PersistentObject.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/Stage.h"
#include "numbers/ShortScale.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/haptics/Haptics.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ui/UIManager.h"

GameplayManager* GameplayManager::Instance = nullptr;
GameplayManager::StageComplete GameplayManager::OnStageComplete;
GameplayManager::MoneyChanged GameplayManager::OnMoneyChanged;
GameplayManager::DoubleSpeedChanged GameplayManager::OnDoubleSpeedChanged;
GameplayManager::FreeUpgradeAvailable GameplayManager::OnFreeUpgradeAvailable;
GameplayManager::StageSetup GameplayManager::OnStageSetup;

namespace {

constexpr float MaxOfflineSeconds = 86400.0f;
constexpr float OfflineShare = 0.25f;
constexpr float GoldenRewardSeconds = 300.0f;
// Has to agree with GoldenBoy::CashCount, the number of pickups the reward is split over.
constexpr float CashPickupsPerGolden = 30.0f;
constexpr float SpeedBonusSeconds = 75.0f;
constexpr int SquadBonusSpawns = 20;
constexpr float RewardFactorAfterAd = 3.0f;
constexpr float DoubleMoneyFactor = 2.0f;
constexpr float TapBoostSeconds = 1.5f;
// numTaps goes up by 1 a tap, so the seventh tap passes this.
constexpr float TapsToEndTutorial = 6.9f;
constexpr float ReviewDelaySeconds = 95.0f;
constexpr float DropletPathSpeed = 5.0f;

const char* const ChubbyDroplet = "DropletBoy-Chubby";
const char* const GoldenDroplet = "DropletBoy-GoldenBoy Variant";
const char* const SpeedDroplet = "SpeedBoyRV";
const char* const BigDroplet = "ChubbyBoyRV";

// The nearest whole number, halves to the even neighbour (the default rounding mode).
float RoundHalfEven(float value) {
    return std::nearbyint(value);
}

std::string MoneyText(float amount) {
    return ShortScale::ParseFloat(amount, 3, 1000000.0f, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

void GameplayManager::Awake() {
    Instance = this;
    disableVibrations = true;
}

void GameplayManager::OnEnable() {
    Listen(PersistentObject::OnGoldenBoyReady, &GameplayManager::SpawnGoldenBoy);
}

void GameplayManager::OnDestroy() {
    // During a change of scene the next manager's Awake may already have taken Instance; an older
    // one must not clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameplayManager::Start() {
    // The order matters: the saved placements must be loaded before bonus stages go into the list,
    // and the list must be complete before currentStageNum picks from it.
    ELoad();
    SetupBonusStages();
    if (currentStageNum == 1 || currentStageNum == 3 || currentStageNum == 5 ||
        currentStageNum == 7) {
        StartSequence(DelayedReviewRequest());
    }
    Time::targetFrameRate = 60;
    if (stages.empty()) {
        // A scene without stages has nothing to play; the managers stay idle.
        return;
    }
    if (currentStageNum >= static_cast<int>(stages.size())) {
        currentStageNum = static_cast<int>(stages.size()) - 1;
    }

    GameObject& stageObject =
        GetScene().Instantiate(stages[static_cast<std::size_t>(currentStageNum)].build,
                               glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    activeStage = stageObject.GetComponentInChildren<Stage>();
    if (activeStage == nullptr) {
        return;
    }

    // A bonus stage takes its reward and goal from the stage before it in the list, so there must
    // be one. This comes before the goal is handed to the UI and split into thresholds.
    if (activeStage->isBonusStage && currentStageNum >= 1) {
        const StageData& before = stages[static_cast<std::size_t>(currentStageNum - 1)].data;
        activeStage->levelReward = before.levelReward * bonusStageRewardFactor;
        activeStage->waterLevelGoal = before.waterLevelGoal * bonusStageGoalFactor;
    }

    mainCam = activeStage->stageCam;
    if (mainCam != nullptr) {
        cameraRotationStart = mainCam->GetTransform().GetEulerAngles();
        cameraFOVStart = mainCam->fieldOfView;
    }

    if (UIManager* ui = UIManager::Instance) {
        ui->SetMaxWaterLevel(activeStage->waterLevelGoal);
        ui->UpdateWaterLevel(currentWaterLevel, 0.0f);
        ui->SetDoubleMoneyMaxValue(maxDoubleMoneyTime, doubleMoneyRemaining);
    }

    waterLevelThresholds.clear();
    // Spaces the double-money offers evenly below the goal, one more for each later stage. Stage
    // number 1 with a goal of 90 gives a step of 30 and thresholds at 30 and 60; the goal itself
    // is left out.
    const float step = activeStage->waterLevelGoal / static_cast<float>(currentStageNum + 2);
    for (int k = 1; k <= currentStageNum + 1; ++k) {
        waterLevelThresholds.push_back(step * static_cast<float>(k));
    }

    activeStage->UpdateWaterLevel(currentWaterLevel, 0.0f);
    OnMoneyChanged.Raise(money);

    spawnTimer = 0.0f;
    // A stage whose reward or offer is still waiting spawns nothing. Otherwise the first droplet
    // is sent now instead of after a full spawn interval.
    if (!ResumeWaitingReward() && isDropletGameplay) {
        SpawnWaterDroplet();
    }
    if (AnalyticsService::Get().IsInitialized()) {
        AnalyticsService::Get().NewProgressionEvent(ProgressionStatus::Start,
                                                    std::to_string(currentStageNum));
    }
    if (!hasCompletedTutorial && UIManager::Instance != nullptr) {
        UIManager::Instance->ToggleTutorial(true);
    }
    // Raised last, when the stage, camera and thresholds are ready. A scene without a usable stage
    // returns earlier and does not raise it.
    OnStageSetup.Raise();
}

bool GameplayManager::ResumeWaitingReward() {
    const bool isOwed = levelRewardOwed > 0.0f;
    // An offer whose bonus stage has been placed since (or that no longer applies) is dropped.
    const bool isOffered = !isOwed && isBonusStageOffered && CheckBonusStageAvailability();
    isBonusStageOffered = isOffered;
    if (!isOwed && !isOffered) {
        return false;
    }
    // The stage number already names the next stage; it waits, as it did before the quit,
    // until the reward is collected and the offer answered.
    isLevelComplete = true;
    // When just the offer remains, the reward was already paid, and this makes LoadNextStage
    // refuse to pay again. An owed reward leaves it false so that it can be collected.
    isRewardCollected = isOffered;
    if (UIManager* ui = UIManager::Instance) {
        ui->StageComplete();
        if (isOwed) {
            ui->CompleteLevel(levelRewardOwed, 0.0f);
        } else {
            ui->OpenBonusStagePopUp();
        }
    }
    return true;
}

void GameplayManager::OnApplicationFocus(bool hasFocus) {
    // A phone may close an app in the background without a quit call, so losing focus and pausing
    // save too.
    if (!hasFocus) {
        ESave();
    }
}

void GameplayManager::OnApplicationPause(bool isPaused) {
    if (isPaused) {
        ESave();
    }
}

void GameplayManager::OnApplicationQuit() {
    ESave();
}

// ---------------------------------------------------------------------------------------------
// Saved state

void GameplayManager::ESave() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        return;
    }
    // Between completion and the reward the stage number already names the next stage; the
    // water of the finished pool must not be carried into it.
    const float savedWaterLevel = isLevelComplete ? 0.0f : currentWaterLevel;
    // These keys depend on one another, the stage number on the owed reward for one, so they are
    // committed together.
    SaveStore::Transaction transaction(*store);
    store->SaveFloat("money", money);
    store->SaveInt("currentStageNum", currentStageNum);
    store->SaveFloat("currentWaterLevel", savedWaterLevel);
    store->SaveBool("hasCompletedTutorial", hasCompletedTutorial);
    store->SaveFloat("levelDuration", levelDuration);
    store->SaveFloat("doubleMoneyRemaining", doubleMoneyRemaining);
    store->SaveInt("numDoubleMoneyShown", numDoubleMoneyShown);
    store->SaveInt("bonusDropletNum", bonusDropletNum);
    store->SaveIntList("bonusStagePlacements", bonusStagePlacements);
    store->SaveFloat("levelRewardOwed", levelRewardOwed);
    store->SaveBool("isBonusStageOffered", isBonusStageOffered);
    transaction.Commit();
}

void GameplayManager::ELoad() {
    SaveStore* store = SaveStore::Current();
    if (store == nullptr) {
        bonusStagePlacements = SetupDefaultBonusStagePlacements();
        return;
    }
    // Every number is brought into the range play can reach, so a damaged or hand-edited save
    // can neither soft-lock a stage (a NaN water level), keep a boost running for ever (an
    // endless double-money time) nor overflow a counter.
    constexpr float MaxFloat = std::numeric_limits<float>::max();
    money = store->LoadFloatInRange("money", 20.0f, 0.0f, MaxFloat);
    // There is no stage before the first; one past the last is clamped when the stage is built.
    currentStageNum = store->LoadIntInRange("currentStageNum", 0, 0, MaxSavedCounter);
    currentWaterLevel = store->LoadFloatInRange("currentWaterLevel", 0.0f, 0.0f, MaxFloat);
    hasCompletedTutorial = store->LoadBool("hasCompletedTutorial", false);
    levelDuration = store->LoadFloatInRange("levelDuration", 0.0f, 0.0f, MaxFloat);
    doubleMoneyRemaining = store->LoadFloatInRange("doubleMoneyRemaining", 0.0f, 0.0f,
                                                   std::max(0.0f, maxDoubleMoneyTime));
    numDoubleMoneyShown = store->LoadIntInRange("numDoubleMoneyShown", 0, 0, MaxSavedCounter);
    bonusDropletNum = store->LoadIntInRange("bonusDropletNum", 0, 0, MaxSavedCounter);
    bonusStagePlacements =
        store->LoadIntList("bonusStagePlacements", SetupDefaultBonusStagePlacements());
    // Saves from before these keys have nothing waiting.
    levelRewardOwed = store->LoadFloatInRange("levelRewardOwed", 0.0f, 0.0f, MaxFloat);
    isBonusStageOffered = store->LoadBool("isBonusStageOffered", false);
}

// ---------------------------------------------------------------------------------------------
// Values from the upgrade economy

void GameplayManager::NewSpawnRate(float newValue) {
    // newValue is droplets per minute and must not be zero; the result is seconds between
    // droplets. 30 gives 2 s, and with a droplet size of 4 the stream pours a unit every 0.5 s,
    // the same water per minute.
    currentSpawnRate = 60.0f / newValue;
    waterTriggerRate = (60.0f / newValue) / currentDropletSize;
}

void GameplayManager::NewDropletSize(float newValue) {
    currentDropletSize = newValue;
    waterTriggerRate = currentSpawnRate / newValue;
}

void GameplayManager::NewIncome(float newValue) {
    currentIncome = newValue;
}

void GameplayManager::CalculateWaterTriggerRate() {
    waterTriggerRate = currentSpawnRate / currentDropletSize;
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void GameplayManager::Update() {
    const float dt = Time::deltaTime;

    if (Input::GetKeyDown(KeyCode::Space)) {
        AddMoney(1000000.0f);
    }
    if (Input::GetKeyDown(KeyCode::Z)) {
        ZoomCamera();
    }
    if (Input::GetKeyDown(KeyCode::X)) {
        bonusDropletTimer = BonusDropletInterval;
        // A count of 1 selects the golden droplet in SpawnWaitHack.
        bonusDropletNum = 1;
        bonusDropletReady = true;
    }
    if (Input::GetKeyDown(KeyCode::C)) {
        trailerDropletReady = true;
    }

    if (isZoomedIn && mainCam != nullptr) {
        if (GameObject* special = specialDropletTransform.Get()) {
            Transform& cam = mainCam->GetTransform();
            const glm::vec3 toward = special->transform.GetPosition() - cam.GetPosition();
            if (glm::dot(toward, toward) > 0.0f) {
                const glm::quat look =
                    glm::quatLookAtLH(glm::normalize(toward), glm::vec3(0, 1, 0));
                // Turns by a share of what is left: at 0.02 s a frame, a tenth. If the droplet is
                // gone, the camera holds its last angle.
                cam.SetRotation(glm::slerp(cam.GetRotation(), look, dt * 5.0f));
            }
        }
    }

    // From here on time stands still after completion, so boosts and free-upgrade progress are not
    // used up while the pop-up waits.
    if (isLevelComplete) {
        return;
    }

    bonusDropletTimer -= dt;
    if (bonusDropletTimer <= 0.0f) {
        bonusDropletReady = true;
        bonusDropletTimer = BonusDropletInterval;
        // Only its remainder by three is used; keeping it small keeps it from overflowing.
        bonusDropletNum =
            bonusDropletNum >= MaxSavedCounter ? bonusDropletNum % 3 + 3 : bonusDropletNum + 1;
    }

    // An offer earned at a threshold waits until a running double-money boost ends and no offer is
    // showing.
    if (showDoubleMoney && doubleMoneyRemaining <= 0.0f &&
        (UIManager::Instance == nullptr || !UIManager::Instance->IsDoubleMoneyOfferOnScreen())) {
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->StartDoubleMoneyAd();
        }
        showDoubleMoney = false;
    }

    if (!freeUpgradeAvailable) {
        freeUpgradeTimer += dt;
        if (freeUpgradeTimer >= FreeUpgradeInterval) {
            freeUpgradeAvailable = true;
            OnFreeUpgradeAvailable.Raise(true);
        }
    }

    levelDuration += dt;

    if (speedBonusTimeRemaining > 0.0f) {
        speedBonusTimeRemaining -= dt;
        if (speedBonusTimeRemaining <= 0.0f) {
            speedBonusTimeRemaining = 0.0f;
            // Takes back just this bonus's factor, leaving a tap boost in place. With a factor of
            // 2, both together give 4, and 2 remains.
            speedMultiplier /= SpeedFactor;
            OnDoubleSpeedChanged.Raise(speedMultiplier);
        }
    }

    if (doubleMoneyRemaining > 0.0f) {
        doubleMoneyRemaining -= dt;
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->UpdateDoubleMoneySlider(doubleMoneyRemaining);
        }
        if (doubleMoneyRemaining <= 0.0f) {
            doubleMoneyRemaining = 0.0f;
            if (UIManager::Instance != nullptr) {
                UIManager::Instance->DoubleMoneyTimeEnd();
            }
        }
    }

    // Taps come before the lapse check, so a tap on the very frame the boost would end renews it
    // instead of stopping and restarting it.
    HandleTap();

    if (isDoubleSpeed) {
        doubleSpeedTimer += dt;
        if (doubleSpeedTimer >= TapBoostSeconds) {
            isDoubleSpeed = false;
            speedMultiplier /= SpeedFactor;
            OnDoubleSpeedChanged.Raise(speedMultiplier);
        }
    }

    // Spawning speeds up with the droplets: at an interval of 2 s and a multiplier of 2, one comes
    // each second.
    spawnTimer += dt * speedMultiplier;
    if (isDropletGameplay) {
        if (spawnTimer >= currentSpawnRate && !isLevelComplete) {
            SpawnWaterDroplet();
            spawnTimer = 0.0f;
        }
    } else if (spawnTimer >= waterTriggerRate) {
        spawnTimer = 0.0f;
        // The stream pours one water unit each time its timer comes round.
        WaterAdded(false);
    }
}

void GameplayManager::HandleTap() {
    if (Input::TouchCount() < 1) {
        return;
    }
    const Touch& touch = Input::GetTouch(0);
    // Only the start of a touch counts, so holding a finger down gives one tap; touches on the UI
    // belong to its buttons.
    if (touch.phase != TouchPhase::Began ||
        UiSystem::Get().IsFingerOverUI(GetScene(), touch.fingerId)) {
        return;
    }
    if (!disableVibrations) {
        Haptics::Play(HapticType::RigidImpact);
    }
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->ShowTapRipple(touch.position);
    }
    AudioManager::Get().PlaySoundGroup("Click");
    if (!hasCompletedTutorial) {
        numTaps += 1.0f;
        if (numTaps >= TapsToEndTutorial) {
            hasCompletedTutorial = true;
            if (UIManager::Instance != nullptr) {
                UIManager::Instance->ToggleTutorial(false);
            }
        }
    }
    // Every tap renews the boost's time, but only the first multiplies the speed, because the
    // lapse in Update divides once.
    doubleSpeedTimer = 0.0f;
    if (!isDoubleSpeed) {
        isDoubleSpeed = true;
        speedMultiplier *= SpeedFactor;
        OnDoubleSpeedChanged.Raise(speedMultiplier);
    }
}

// ---------------------------------------------------------------------------------------------
// Spawning

void GameplayManager::SpawnWaterDroplet() {
    if (activeStage != nullptr && activeStage->spawner != nullptr) {
        activeStage->spawner->SetTrigger("bulge");
    }
    // The droplet appears half a second after the bulge starts; that wait is not shortened by
    // speedMultiplier.
    StartSequence(SpawnWaitHack());
}

Sequence GameplayManager::SpawnWaitHack() {
    co_await WaitForSeconds(0.5f);
    if (isLevelComplete || activeStage == nullptr) {
        co_return;
    }

    std::string templateName;
    bool isSpecial = false;
    // The branches are in order of priority. A bonus that becomes ready during a squad run keeps
    // its flag and has its turn after the run. Squad droplets are not special, so they wear the
    // stage's materials and the camera does not follow them.
    if (squadBonusSpawnsRemaining > 0) {
        --squadBonusSpawnsRemaining;
        templateName = ChubbyDroplet;
    } else if (trailerDropletReady) {
        trailerDropletReady = false;
        templateName = GoldenDroplet;
        isSpecial = true;
    } else if (bonusDropletReady) {
        // A damaged save may hold a negative count; the cycle still picks one of the three.
        switch (((bonusDropletNum % 3) + 3) % 3) {
            // Remainder 0 is the speed droplet, 1 the golden and 2 the big one; a count of -1
            // becomes (-1 + 3) % 3 = 2.
            case 0:
                templateName = SpeedDroplet;
                break;
            case 1:
                templateName = GoldenDroplet;
                break;
            default:
                templateName = BigDroplet;
                break;
        }
        if (!disableVibrations) {
            Haptics::Play(HapticType::Failure);
        }
        bonusDropletReady = false;
        isSpecial = true;
    } else {
        if (dropletTemplates.empty()) {
            co_return;
        }
        templateName = dropletTemplates[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(dropletTemplates.size())))];
    }

    PathCreator* path = activeStage->GetNextPath();
    if (path == nullptr) {
        co_return;
    }
    const VertexPath& vertexPath = path->GetPath();
    GameObject* spawned = ObjectPool::Get().Spawn(
        templateName, vertexPath.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop),
        vertexPath.GetRotationAtDistance(0.0f, EndOfPathInstruction::Stop));
    if (spawned == nullptr) {
        co_return;
    }
    WaterDroplet* droplet = spawned->GetComponent<WaterDroplet>();
    if (droplet == nullptr) {
        co_return;
    }
    ObjectPool::Get().Spawn("SpawnSplash", spawned->transform.GetPosition(),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    const float pathSpeed = activeStage->stageSpeedMulti * DropletPathSpeed;
    if (isSpecial) {
        // Kept for ZoomCamera as a handle, since the droplet may return to the pool at a moment
        // this class does not hear of.
        specialDropletTransform = spawned->GetHandle();
        droplet->StartNewPath(path, pathSpeed, activeStage->jumpEndTransform, nullptr);
    } else {
        droplet->StartNewPath(path, pathSpeed, activeStage->jumpEndTransform,
                              &activeStage->stageDropletMaterials);
    }
    // Droplets hear of changes in speed but not the current value, and a pooled one may carry an
    // old multiplier. This must follow the spawn.
    droplet->speedMultiplier = speedMultiplier;
}

void GameplayManager::SpawnGoldenBoy() {
    spawnGoldenDroplet = true;
}

Sequence GameplayManager::DelayedReviewRequest() {
    co_await WaitForSeconds(ReviewDelaySeconds);
    isReviewRequested = true;
    ReviewPrompt::Get().RequestReview();
}

// ---------------------------------------------------------------------------------------------
// Camera

void GameplayManager::ZoomCamera() {
    if (mainCam == nullptr) {
        return;
    }
    if (isZoomedIn) {
        // Cleared first, so Update stops turning the camera toward the droplet while the tween
        // turns it back.
        isZoomedIn = false;
        Tween::FieldOfView(*mainCam, cameraFOVStart, zoomTransitionTime);
        Tween::Rotate(mainCam->GetGameObject(), cameraRotationStart, zoomTransitionTime);
        return;
    }
    GameObject* special = specialDropletTransform.Get();
    if (special != nullptr && special->IsActiveInHierarchy()) {
        isZoomedIn = true;
        Tween::FieldOfView(*mainCam, zoomedFovValue, zoomTransitionTime);
    }
}

// ---------------------------------------------------------------------------------------------
// Money, boosts and rewards

void GameplayManager::AddMoney(float moneyToAdd) {
    // Money comes in whole units: 2.5 adds 2, 3.5 adds 4 and 0.5 adds nothing.
    const float rounded = RoundHalfEven(moneyToAdd);
    money += rounded;
    if (OnMoneyChanged.ListenerCount() > 0) {
        OnMoneyChanged.Raise(money);
        if (!disableOption4) {
            ShowMoneyCounter("+$" + MoneyText(rounded));
        }
    }
}

void GameplayManager::SubtractMoney(float moneyToSubtract) {
    // Taken as given, without rounding or a test of the balance, which is for the caller to make.
    money -= moneyToSubtract;
    if (OnMoneyChanged.ListenerCount() > 0) {
        OnMoneyChanged.Raise(money);
        if (!disableOption4) {
            ShowMoneyCounter("-$" + MoneyText(moneyToSubtract));
        }
    }
}

void GameplayManager::ShowMoneyCounter(const std::string& text) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr || ui->moneyCounterSpawnPoint == nullptr ||
        !ObjectPool::Get().HasTemplate("SpawnedMoneyCounter")) {
        return;
    }
    Transform* anchor = ui->moneyCounterSpawnPoint;
    GameObject* counter = ObjectPool::Get().Spawn("SpawnedMoneyCounter", anchor->GetPosition(),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), anchor);
    if (counter == nullptr) {
        return;
    }
    counter->transform.localScale = glm::vec3(1.0f);
    if (Text* label = counter->GetComponentInChildren<Text>()) {
        label->text = text;
    }
}

void GameplayManager::CalculateMissingIncome(Timestamp savedDateTime) {
    double seconds = WallClock::Now().SecondsSince(savedDateTime);
    seconds = std::min(seconds, static_cast<double>(MaxOfflineSeconds));
    // A clock set back pays nothing, and so does a spawn rate not set yet.
    if (!(seconds > 0.0) || !(currentSpawnRate > 0.0f)) {
        return;
    }
    const float awaySeconds = static_cast<float>(seconds);
    // Counts whole spawns and pays a quarter of their income: 3600 s away at an interval of 2 s
    // and an income of 5 gives 1800 * 5 * 0.25 = 2250. It adds to a sum not yet collected, so two
    // absences can share one payout.
    currentMissingMoney +=
        std::floor(std::floor(awaySeconds / currentSpawnRate) * currentIncome * OfflineShare);
    if (currentMissingMoney > 0.0f && UIManager::Instance != nullptr) {
        UIManager::Instance->OpenWelcomeBackPopup(currentMissingMoney);
    }
}

void GameplayManager::RewardMissingIncome(bool isTripled) {
    AudioManager::Get().PlaySoundGroup("Coin");
    AddMoney(isTripled ? currentMissingMoney * RewardFactorAfterAd : currentMissingMoney);
    currentMissingMoney = 0.0f;
}

float GameplayManager::CalculateGoldenBoyReward() const {
    // The share of one pickup, out of 300 s of income. An interval of 2 s and an income of 5 give
    // 150 * 5 = 750, so 25 a pickup. AddMoney rounds each share on its own. The interval must be
    // above zero.
    return std::floor(std::floor(GoldenRewardSeconds / currentSpawnRate) * currentIncome) /
           CashPickupsPerGolden;
}

void GameplayManager::RewardGoldenBoyMoney() {
    AddMoney(CalculateGoldenBoyReward());
}

void GameplayManager::RewardDoubleMoney() {
    doubleMoneyRemaining = maxDoubleMoneyTime;
}

void GameplayManager::ActivateSpeedBonus() {
    // A second bonus while one runs only restarts its time: multiplying again would leave the
    // game faster for good, since the expiry divides once.
    if (speedBonusTimeRemaining <= 0.0f) {
        speedMultiplier *= SpeedFactor;
        OnDoubleSpeedChanged.Raise(speedMultiplier);
    }
    speedBonusTimeRemaining = SpeedBonusSeconds;
}

void GameplayManager::ActiveSquadBonus() {
    squadBonusSpawnsRemaining = SquadBonusSpawns;
}

void GameplayManager::DisableFreeUpgrade() {
    freeUpgradeAvailable = false;
    freeUpgradeTimer = 0.0f;
    OnFreeUpgradeAvailable.Raise(false);
}

// ---------------------------------------------------------------------------------------------
// Water level and stage completion

void GameplayManager::WaterAdded(bool isChubby) {
    // Droplets still in the air when the stage completed add no water and pay nothing.
    if (isLevelComplete || activeStage == nullptr) {
        return;
    }
    // With a droplet size of 2, a landing adds 2 units and a chubby one 10; the stream adds 1.
    float amount = 1.0f;
    if (isDropletGameplay) {
        amount = isChubby ? currentDropletSize * 5.0f : currentDropletSize;
    }
    currentWaterLevel += amount;
    CheckWaterLevelThreshold();

    if (currentWaterLevel >= activeStage->waterLevelGoal) {
        currentWaterLevel = activeStage->waterLevelGoal;
        // Saved with the rest of the state, so a quit before the reward is collected does not lose
        // it.
        levelRewardOwed = activeStage->levelReward;
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->CompleteLevel(activeStage->levelReward,
                                               activeStage->levelCompleteDelay);
        }
        AnalyticsService& analytics = AnalyticsService::Get();
        if (analytics.IsInitialized()) {
            // Named before the number moves on below, so that the events carry the stage just
            // finished.
            const std::string level = std::to_string(currentStageNum);
            analytics.NewProgressionEvent(ProgressionStatus::Complete, level);
            analytics.NewDesignEvent("LevelDuration" + level, levelDuration);
        }
        levelDuration = 0.0f;
        numDoubleMoneyShown = 0;
        // On the last stage the number stays put: with 12 stages, 11 remains 11.
        currentStageNum = std::min(currentStageNum + 1, static_cast<int>(stages.size()) - 1);
        isLevelComplete = true;
        OnStageComplete.Raise();
    }

    // Below half a spawn interval and at most 0.25 s, so at normal speed the rise ends before the
    // next droplet is due: an interval of 0.4 s gives 0.18 s, one of 2 s gives 0.25 s.
    const float waterTime = std::min(currentSpawnRate * 0.45f, 0.25f);
    if (UIManager::Instance != nullptr) {
        UIManager::Instance->UpdateWaterLevel(currentWaterLevel, waterTime);
    }
    // The completing droplet still earns its income, as the completion branch falls through to
    // here.
    AddMoney(doubleMoneyRemaining > 0.0f ? currentIncome * DoubleMoneyFactor : currentIncome);
    activeStage->UpdateWaterLevel(currentWaterLevel,
                                  isDropletGameplay ? waterTime : waterTriggerRate * 0.8f);
}

void GameplayManager::CheckWaterLevelThreshold() {
    // numDoubleMoneyShown is both the count and the index of the next threshold, so each is passed
    // once a stage. It is saved, so a restart does not repeat offers. If one landing clears two
    // thresholds, the second is taken at the next.
    if (numDoubleMoneyShown < static_cast<int>(waterLevelThresholds.size()) &&
        currentWaterLevel > waterLevelThresholds[static_cast<std::size_t>(numDoubleMoneyShown)]) {
        showDoubleMoney = true;
        numDoubleMoneyShown += 1;
    }
}

void GameplayManager::LoadNextStage(bool isTripled) {
    // The reward of one completion is paid once, whichever of the pop-up's buttons or the ad
    // flow asks for it first.
    if (isRewardCollected || activeStage == nullptr) {
        return;
    }
    isRewardCollected = true;
    // The reward left waiting by a quit belongs to the stage before this one.
    const float reward = levelRewardOwed > 0.0f ? levelRewardOwed : activeStage->levelReward;
    levelRewardOwed = 0.0f;
    AudioManager::Get().PlaySoundGroup("Coin");
    AddMoney(isTripled ? reward * RewardFactorAfterAd : reward);
    currentWaterLevel = 0.0f;
    // currentStageNum already names the coming stage here. An offer holds the transition back
    // until it is answered, and its flag is saved so a quit does not lose it.
    if (CheckBonusStageAvailability()) {
        isBonusStageOffered = true;
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->OpenBonusStagePopUp();
        }
    } else {
        TransitionToNextStage();
    }
}

void GameplayManager::TransitionToNextStage() {
    isBonusStageOffered = false;
    // Saved after the flag is cleared and before the scene goes, because the next manager's Start
    // reads its state from the store.
    ESave();
    if (PersistentObject::Instance != nullptr) {
        PersistentObject::Instance->TransitionStart();
    }
}

// ---------------------------------------------------------------------------------------------
// Bonus stages

std::vector<int> GameplayManager::SetupDefaultBonusStagePlacements() const {
    // -1 marks a bonus stage not placed yet; elsewhere, values below 1 are read the same way.
    return std::vector<int>(bonusStages.size(), -1);
}

void GameplayManager::SetupBonusStages() {
    // Entries beyond the bonus stages the game has (stages removed by an update) have no stage to
    // stand for; keeping them would offer, and place, a bonus stage that does not exist.
    if (bonusStagePlacements.size() > bonusStages.size()) {
        bonusStagePlacements.resize(bonusStages.size());
    }
    while (bonusStagePlacements.size() < bonusStages.size()) {
        bonusStagePlacements.push_back(-1);
    }
    for (std::size_t i = 0; i < bonusStagePlacements.size(); ++i) {
        const int placement = bonusStagePlacements[i];
        if (placement >= 1) {
            // A placement past the end (fewer stages than when it was made) goes last.
            const std::size_t at = std::min(static_cast<std::size_t>(placement), stages.size());
            // Earlier insertions shift the later places, and each number was chosen in a list that
            // already held the earlier ones, so they must go in by index order. Stages A B C D
            // with placements 2 and 5 become A B X C D Y.
            stages.insert(stages.begin() + static_cast<std::ptrdiff_t>(at), bonusStages[i]);
        }
    }
}

bool GameplayManager::CheckBonusStageAvailability() const {
    const int n = currentStageNum;
    if (n < 2 || n > static_cast<int>(stages.size())) {
        return false;
    }
    // Placements are filled from the front, so a placed last entry means none is left to offer.
    if (bonusStagePlacements.empty() || bonusStagePlacements.back() >= 1) {
        return false;
    }
    // n is at least 2 and at most the size, so both lookups stay in range. Together they keep two
    // ordinary stages between bonus stages: one at index 2 blocks n of 3 and 4, and 5 is allowed
    // again.
    if (stages[static_cast<std::size_t>(n - 1)].data.isBonusStage) {
        return false;
    }
    if (stages[static_cast<std::size_t>(n - 2)].data.isBonusStage) {
        return false;
    }
    return true;
}

std::string GameplayManager::GetBonusStageVideoClip() const {
    for (std::size_t i = 0; i < bonusStagePlacements.size() && i < bonusStages.size(); ++i) {
        // The first unplaced entry, the same one ActivateBonusStage will place. If none is left,
        // the result is an empty string.
        if (bonusStagePlacements[i] < 1) {
            return bonusStages[i].data.bonusStageVideoClip;
        }
    }
    return {};
}

void GameplayManager::ActivateBonusStage() {
    for (int& placement : bonusStagePlacements) {
        if (placement < 1) {
            // The stage list is not changed here. The saved number puts the bonus stage at this
            // index on the next Start, ahead of the stage that held it, and the break places just
            // one.
            placement = currentStageNum;
            break;
        }
    }
    TransitionToNextStage();
}

bool GameplayManager::IsBonusLevelActive() const {
    return activeStage != nullptr && activeStage->isBonusStage;
}
