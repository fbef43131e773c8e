// The spine of a play scene: money, the stage being played, the spawn rate, droplet size and
// income the upgrades hand it, the water level, the speed multiplier, the boost and offer timers;
// it spawns the droplets and announces every change through its static events.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gameplay/StageTemplate.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/save/Timestamp.h"

class Camera;
class PathCreator;
class Stage;

class GameplayManager : public Component {
public:
    using StageComplete = Event<>;
    using MoneyChanged = Event<float /*newMoney*/>;
    using DoubleSpeedChanged = Event<float /*speedMulti*/>;
    using FreeUpgradeAvailable = Event<bool /*isAvailable*/>;
    using StageSetup = Event<>;

    static GameplayManager* Instance;
    // Once, when the water reaches the stage goal.
    static StageComplete OnStageComplete;
    // With the new total, at start-up and after every money change.
    static MoneyChanged OnMoneyChanged;
    // With the new speedMultiplier whenever it changes.
    static DoubleSpeedChanged OnDoubleSpeedChanged;
    // True when the free-upgrade offer opens, false when it is taken.
    static FreeUpgradeAvailable OnFreeUpgradeAvailable;
    // Once, at the end of start-up.
    static StageSetup OnStageSetup;

    bool disableOption3 = false;
    bool disableOption4 = false;  // no money counter pop-ups
    bool disableVibrations = true;
    std::vector<StageTemplate> bonusStages;
    std::vector<StageTemplate> stages;  // the placed bonus stages are inserted at start-up
    bool isDropletGameplay = true;
    Stage* activeStage = nullptr;
    int currentStageNum = 0;
    bool isLevelComplete = false;
    float money = 20.0f;
    float currentSpawnRate = 0.0f;    // seconds between spawns at speed 1
    float currentDropletSize = 0.0f;  // water units per droplet
    float currentIncome = 0.0f;       // money per landing
    float spawnTimer = 0.0f;
    float waterTriggerRate = 0.0f;
    float currentWaterLevel = 0.0f;
    float speedMultiplier = 1.0f;
    bool isDoubleSpeed = false;
    float doubleSpeedTimer = 0.0f;
    std::vector<std::string> dropletTemplates;  // pool item names of the ordinary droplets
    Camera* mainCam = nullptr;
    float currentMissingMoney = 0.0f;
    bool hasCompletedTutorial = false;
    float numTaps = 0.0f;
    bool spawnGoldenDroplet = false;
    float levelDuration = 0.0f;
    float maxDoubleMoneyTime = 0.0f;
    float doubleMoneyRemaining = 0.0f;
    float speedBonusTimeRemaining = 0.0f;
    int squadBonusSpawnsRemaining = 0;
    float freeUpgradeTimer = 0.0f;
    bool freeUpgradeAvailable = false;
    std::vector<int> bonusStagePlacements;
    bool showDoubleMoney = false;
    std::vector<float> waterLevelThresholds;
    int numDoubleMoneyShown = 0;
    float bonusDropletTimer = 15.0f;
    int bonusDropletNum = 0;
    bool bonusDropletReady = false;
    bool trailerDropletReady = false;
    glm::vec3 cameraRotationStart{0.0f};
    float cameraFOVStart = 60.0f;
    // The special droplet spawned last; it no longer resolves once that droplet left the run.
    ObjectHandle specialDropletTransform;
    bool isZoomedIn = false;
    float zoomTransitionTime = 0.5f;
    float zoomedFovValue = 20.0f;
    bool enableProgressiveColorization = false;
    // A bonus stage's goal and reward as multiples of the stage before it.
    float bonusStageGoalFactor = 0.8f;
    float bonusStageRewardFactor = 5.0f;
    // Set when the store-review prompt was asked for in this scene.
    bool isReviewRequested = false;
    // A completed stage's reward not yet collected (0 for none) and a bonus-stage offer not yet
    // answered. Saved, so a player who quits meanwhile finds them again at the next launch.
    float levelRewardOwed = 0.0f;
    bool isBonusStageOffered = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Core (start-up, frame loop, spawning, camera).
    void ELoad();
    void ESave();
    float GetCurrentMoney() const { return money; }
    void NewSpawnRate(float newValue);  // droplets per minute
    void NewDropletSize(float newValue);
    void NewIncome(float newValue);
    void CalculateWaterTriggerRate();
    void SpawnWaterDroplet();
    void ZoomCamera();
    void SpawnGoldenBoy();

    // Money, boosts and rewards.
    void AddMoney(float moneyToAdd);
    void SubtractMoney(float moneyToSubtract);
    void CalculateMissingIncome(Timestamp savedDateTime);
    void RewardMissingIncome(bool isTripled);
    float CalculateGoldenBoyReward() const;
    void RewardGoldenBoyMoney();
    void RewardDoubleMoney();
    void ActivateSpeedBonus();
    void ActiveSquadBonus();
    void DisableFreeUpgrade();

    // Water level and stage completion.
    void WaterAdded(bool isChubby);
    void CheckWaterLevelThreshold();
    void LoadNextStage(bool isTripled);
    void TransitionToNextStage();

    // Bonus stages.
    std::vector<int> SetupDefaultBonusStagePlacements() const;
    void SetupBonusStages();
    bool CheckBonusStageAvailability() const;
    std::string GetBonusStageVideoClip() const;  // empty for no clip
    void ActivateBonusStage();
    bool IsBonusLevelActive() const;

    static constexpr float SpeedFactor = 1.75f;
    static constexpr float BonusDropletInterval = 45.0f;
    // The largest stage number or counter a save may hold; far beyond any real play.
    static constexpr int MaxSavedCounter = 1000000000;
    static constexpr float FreeUpgradeInterval = 45.0f;

private:
    Sequence SpawnWaitHack();
    Sequence DelayedReviewRequest();
    void ShowMoneyCounter(const std::string& text);
    void HandleTap();

    // At start-up: reopens what a quit left waiting, holding the new stage until it is answered.
    bool ResumeWaitingReward();

    // The stage reward of this scene's completion has been paid.
    bool isRewardCollected = false;
};
