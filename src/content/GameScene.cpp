#include "content/GameScene.h"

#include "app/PersistentObject.h"
#include "app/WorldMenu.h"
#include "content/DropletTemplates.h"
#include "content/SpecialDropletParts.h"
#include "content/TestStage.h"
#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shop/ShopManager.h"
#include "ui/UIManager.h"
#include "upgrades/UpgradeManager.h"

namespace {

// The stage list in play order: goal in water units, reward in money, seconds from the full pool
// to the level-complete pop-up.
struct StageRow {
    const char* name;
    float waterLevelGoal;
    float levelReward;
    float levelCompleteDelay;
};

const StageRow StageTable[] = {
    {"Meadow", 90.0f, 150.0f, 1.5f},       {"Brook", 180.0f, 400.0f, 1.5f},
    {"Orchard", 320.0f, 900.0f, 1.5f},     {"Quarry", 520.0f, 2000.0f, 1.5f},
    {"Canyon", 800.0f, 4500.0f, 1.5f},     {"Dunes", 1200.0f, 10000.0f, 1.5f},
    {"Glacier", 1800.0f, 22000.0f, 1.5f},  {"Lagoon", 2600.0f, 48000.0f, 1.5f},
    {"Volcano", 3800.0f, 100000.0f, 1.5f}, {"Skyline", 5600.0f, 220000.0f, 1.5f},
};

// Bonus stages, in offer order. Their goal and reward come from the stage before them at play.
struct BonusStageRow {
    const char* name;
    const char* videoClip;
};

const BonusStageRow BonusStageTable[] = {
    {"Bonus Rainbow", "BonusStagePreview1"},
    {"Bonus Candy", "BonusStagePreview2"},
    {"Bonus Starlight", "BonusStagePreview3"},
};

// A player who taps every few seconds and buys the cheapest upgrade whenever it is affordable
// fills the first pool in about two minutes, buying five upgrades on the way (bench_core_loop's
// Stage0Playthrough measures it: 123 s with these values).
const GameScene::UpgradeTuning UpgradeTable{
    /*baseSpawnRate*/ 20.0f,  // droplets per minute: one every 3 s
    /*spawnRatePerLevel*/ 4.0f,
    /*baseDropletSize*/ 1.0f,
    /*dropletSizePerLevel*/ 0.5f,
    /*baseIncome*/ 1.0f,
    /*incomePerLevel*/ 1.0f,
    /*ugpradeCostPerLevel*/ 5.0f,
    /*streamUpgradeCostPerLevel*/ {20.0f, 40.0f, 65.0f, 95.0f, 130.0f, 170.0f, 220.0f, 280.0f},
};

const GameScene::GameplayTuning GameplayTable{
    /*maxDoubleMoneyTime*/ 30.0f,
    /*isDropletGameplay*/ true,
    /*enableProgressiveColorization*/ true,
};

// Interface layout on the 1080x1920 reference canvas.
constexpr glm::vec4 PanelColor{0.13f, 0.2f, 0.35f, 0.92f};
constexpr glm::vec4 ButtonColor{0.3f, 0.75f, 0.35f, 1.0f};
constexpr glm::vec4 BarBackColor{0.1f, 0.15f, 0.3f, 0.6f};
constexpr glm::vec4 BarFillColor{0.35f, 0.75f, 1.0f, 1.0f};

RectTransform& Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& AddLabel(Scene& scene, Transform& parent, const std::string& name, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size, float fontSize) {
    GameObject& object = scene.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    Text& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.outlineWidth = 3.0f;
    return text;
}

// A panel with a title, a description and one button; the handler runs on a click.
GameObject& MakePopup(Scene& scene, Transform& parent, const std::string& name,
                      const std::string& buttonName, const std::string& caption,
                      void (UIManager::*handler)()) {
    GameObject& panel = scene.CreateObject(name, &parent);
    Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 700.0f});
    Image& back = panel.AddComponent<Image>();
    back.shape = Image::ImageShape::RoundedRect;
    back.cornerRadius = 40.0f;
    back.color = PanelColor;
    AddLabel(scene, panel.transform, "Title", {0.5f, 1.0f}, {0.0f, -90.0f}, {820.0f, 110.0f},
             72.0f);
    AddLabel(scene, panel.transform, "Description", {0.5f, 0.5f}, {0.0f, 40.0f}, {820.0f, 260.0f},
             46.0f);
    GameObject& buttonObject = scene.CreateObject(buttonName, &panel.transform);
    Place(buttonObject, {0.5f, 0.0f}, {0.0f, 110.0f}, {460.0f, 130.0f});
    Image& face = buttonObject.AddComponent<Image>();
    face.shape = Image::ImageShape::RoundedRect;
    face.cornerRadius = 30.0f;
    face.color = ButtonColor;
    Button& button = buttonObject.AddComponent<Button>();
    button.targetGraphic = &face;
    button.onClick.Join([handler] {
        if (UIManager::Instance != nullptr) {
            (UIManager::Instance->*handler)();
        }
    });
    Text& label = AddLabel(scene, buttonObject.transform, "Caption", {0.5f, 0.5f}, {0.0f, 0.0f},
                           {440.0f, 120.0f}, 54.0f);
    label.text = caption;
    panel.SetActive(false);
    return panel;
}

void BuildHud(Scene& scene) {
    GameObject& hud = scene.CreateObject("HUD");
    hud.AddComponent<Canvas>();
    hud.AddComponent<RectTransform>().Stretch();
    hud.AddComponent<Animator>();
    UIManager& ui = hud.AddComponent<UIManager>();

    ui.moneyTMP = &AddLabel(scene, hud.transform, "MoneyText", {0.5f, 1.0f}, {0.0f, -110.0f},
                            {700.0f, 120.0f}, 96.0f);
    ui.moneyTMP->isBold = true;
    GameObject& spawnPoint = scene.CreateObject("MoneyCounterSpawnPoint", &hud.transform);
    Place(spawnPoint, {0.5f, 1.0f}, {0.0f, -220.0f}, {10.0f, 10.0f});
    ui.moneyCounterSpawnPoint = &spawnPoint.transform;

    GameObject& bar = scene.CreateObject("WaterBar", &hud.transform);
    Place(bar, {0.5f, 1.0f}, {0.0f, -320.0f}, {760.0f, 56.0f});
    Image& barBack = bar.AddComponent<Image>();
    barBack.shape = Image::ImageShape::RoundedRect;
    barBack.cornerRadius = 28.0f;
    barBack.color = BarBackColor;
    barBack.raycastTarget = false;
    GameObject& fill = scene.CreateObject("Fill", &bar.transform);
    fill.AddComponent<RectTransform>().Stretch(6.0f);
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.shape = Image::ImageShape::RoundedRect;
    fillImage.cornerRadius = 22.0f;
    fillImage.color = BarFillColor;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.raycastTarget = false;
    Slider& slider = bar.AddComponent<Slider>();
    slider.fillImage = &fillImage;
    ui.waterLevelSlider = &slider;
    ui.waterLevelTMP = &AddLabel(scene, hud.transform, "WaterLevelText", {0.5f, 1.0f},
                                 {0.0f, -420.0f}, {500.0f, 120.0f}, 44.0f);

    Text& tutorial = AddLabel(scene, hud.transform, "TutorialHint", {0.5f, 0.0f}, {0.0f, 420.0f},
                              {900.0f, 120.0f}, 64.0f);
    tutorial.text = "Tap to speed up!";
    tutorial.GetGameObject().SetActive(false);
    ui.tutorialGO = &tutorial.GetGameObject();

    GameObject& counter = scene.CreateObject("DoubleMoneyCounter", &hud.transform);
    Place(counter, {1.0f, 1.0f}, {-120.0f, -110.0f}, {140.0f, 140.0f});
    Image& ring = counter.AddComponent<Image>();
    ring.shape = Image::ImageShape::Ring;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.color = UIManager::DoubleMoneyGold;
    ring.raycastTarget = false;
    counter.SetActive(false);
    ui.doubleMoneyCounterGO = &counter;
    ui.doubleMoneyTimerCircle = &ring;

    GameObject& doubleMoney = scene.CreateObject("DoubleMoneyButton", &hud.transform);
    Place(doubleMoney, {0.0f, 0.5f}, {-200.0f, 0.0f}, {300.0f, 160.0f});
    doubleMoney.AddComponent<Image>();
    doubleMoney.AddComponent<Button>();
    ui.doubleMoneyButton = &doubleMoney;
    GameObject& dualAd = scene.CreateObject("DualAdButton", &hud.transform);
    Place(dualAd, {1.0f, 0.5f}, {200.0f, 0.0f}, {300.0f, 160.0f});
    dualAd.AddComponent<Image>();
    dualAd.AddComponent<Button>();
    ui.dualAdButton = &dualAd;

    ui.missingIncomePopup =
        &MakePopup(scene, hud.transform, "WelcomeBackPopup", "CollectMissingIncomeButton",
                   "Collect", &UIManager::OnCollectMissingIncomeButtonPressed);
    ui.levelCompletePopup =
        &MakePopup(scene, hud.transform, "LevelCompletePopup", "LevelCompleteButton", "Collect",
                   &UIManager::OnLevelCompleteButtonPressed);
    ui.bonusStagePopup =
        &MakePopup(scene, hud.transform, "BonusStagePopup", "DontPlayBonusStageButton", "No thanks",
                   &UIManager::OnDontPlayBonusStageButtonPressed);
}

void BuildPersistentObject(Scene& scene, const GameScene::Config& config) {
    GameObject& root = scene.CreateObject("PersistentObject");
    PersistentObject& persistent = root.AddComponent<PersistentObject>();
    persistent.sceneBuilder = [config](Scene& target) { GameScene::Build(target, config); };

    GameObject& overlay = scene.CreateObject("TransitionOverlay", &root.transform);
    Canvas& canvas = overlay.AddComponent<Canvas>();
    canvas.sortingOrder = 100;
    overlay.AddComponent<RectTransform>().Stretch();
    Image& cover = overlay.AddComponent<Image>();
    cover.color = {0.2f, 0.55f, 0.9f, 1.0f};
    persistent.transitionAnim = &overlay.AddComponent<Animator>();
    persistent.transitionGO = &overlay;
    overlay.SetActive(false);
}

}  // namespace

namespace GameScene {

std::vector<StageTemplate> DefaultStages() {
    std::vector<StageTemplate> stages;
    for (const StageRow& row : StageTable) {
        StageData data;
        data.name = row.name;
        data.waterLevelGoal = row.waterLevelGoal;
        data.levelReward = row.levelReward;
        data.levelCompleteDelay = row.levelCompleteDelay;
        data.stageSprite = row.name;
        stages.push_back(TestStage::Make(data));
    }
    return stages;
}

std::vector<StageTemplate> DefaultBonusStages() {
    std::vector<StageTemplate> stages;
    for (const BonusStageRow& row : BonusStageTable) {
        StageData data;
        data.name = row.name;
        data.isBonusStage = true;
        data.levelCompleteDelay = 1.5f;
        data.bonusStageVideoClip = row.videoClip;
        data.stageSprite = row.name;
        stages.push_back(TestStage::Make(data));
    }
    return stages;
}

GameplayTuning DefaultGameplayTuning() {
    return GameplayTable;
}

UpgradeTuning DefaultUpgradeTuning() {
    return UpgradeTable;
}

Config DefaultConfig() {
    Config config;
    config.stages = DefaultStages();
    config.bonusStages = DefaultBonusStages();
    config.dropletTemplates = {DropletTemplates::OrdinaryDroplet};
    config.gameplay = DefaultGameplayTuning();
    config.upgrades = DefaultUpgradeTuning();
    return config;
}

void Build(Scene& scene, const Config& config) {
    // The persistent object comes first, so that a reloaded copy removes itself before the
    // managers load anything.
    BuildPersistentObject(scene, config);

    GameObject& managers = scene.CreateObject("Managers");
    GameplayManager& gameplay = managers.AddComponent<GameplayManager>();
    gameplay.stages = config.stages;
    gameplay.bonusStages = config.bonusStages;
    gameplay.dropletTemplates = config.dropletTemplates;
    gameplay.isDropletGameplay = config.gameplay.isDropletGameplay;
    gameplay.maxDoubleMoneyTime = config.gameplay.maxDoubleMoneyTime;
    gameplay.enableProgressiveColorization = config.gameplay.enableProgressiveColorization;

    UpgradeManager& upgrades = managers.AddComponent<UpgradeManager>();
    upgrades.baseSpawnRate = config.upgrades.baseSpawnRate;
    upgrades.spawnRatePerLevel = config.upgrades.spawnRatePerLevel;
    upgrades.baseDropletSize = config.upgrades.baseDropletSize;
    upgrades.dropletSizePerLevel = config.upgrades.dropletSizePerLevel;
    upgrades.baseIncome = config.upgrades.baseIncome;
    upgrades.incomePerLevel = config.upgrades.incomePerLevel;
    upgrades.ugpradeCostPerLevel = config.upgrades.ugpradeCostPerLevel;
    upgrades.streamUpgradeCostPerLevel = config.upgrades.streamUpgradeCostPerLevel;

    managers.AddComponent<ShopManager>();

    GameObject& worldMenuObject = scene.CreateObject("WorldMenu");
    WorldMenu& worldMenu = worldMenuObject.AddComponent<WorldMenu>();
    GameObject& map = scene.CreateObject("WorldMap", &worldMenuObject.transform);
    map.SetActive(false);
    worldMenu.worldObject = &map;

    if (config.hasHud) {
        BuildHud(scene);
    }
}

void RegisterTemplates(ObjectPool& pool) {
    DropletTemplates::Register(pool);
}

}  // namespace GameScene
