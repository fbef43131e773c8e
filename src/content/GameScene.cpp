/*
 * Assembles the game's scene in code from a Config. Build makes the persistent object with its
 * transition cover, then the managers with the config's stages and tuning, and last either the
 * whole interface or a bare world menu. The persistent object holds a builder that calls Build
 * again with the same config, which is how a scene can be made anew. DefaultConfig collects the
 * standard values from the content modules, while RegisterTemplates separately fills the object
 * pool, the preview clips and the icons.
 */
#include "content/GameScene.h"
#include "content/GameIcons.h"

#include "app/PersistentObject.h"
#include "app/TransitionOverlay.h"
#include "app/WorldMenu.h"
#include "content/DropletTemplates.h"
#include "content/InterfaceLayout.h"
#include "content/OptionsPanelLayout.h"
#include "content/ReviewDialogLayout.h"
#include "content/ShopPanelLayout.h"
#include "content/ShopPreviewClips.h"
#include "content/SpecialDropletParts.h"
#include "content/StageCatalog.h"
#include "content/StageProgression.h"
#include "content/WorldMapLayout.h"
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

void BuildPersistentObject(Scene& scene, const GameScene::Config& config) {
    GameObject& root = scene.CreateObject("PersistentObject");
    PersistentObject& persistent = root.AddComponent<PersistentObject>();
    // The config is captured by value: the builder can be called after the caller's config is
    // gone, and a captured reference would then dangle. Later changes to that config therefore do
    // not reach a rebuilt scene.
    persistent.sceneBuilder = [config](Scene& target) { GameScene::Build(target, config); };

    GameObject& overlay = scene.CreateObject("TransitionOverlay", &root.transform);
    Canvas& canvas = overlay.AddComponent<Canvas>();
    canvas.sortingOrder = InterfaceLayout::TransitionLayer;
    RectTransform& coverRect = overlay.AddComponent<RectTransform>();
    coverRect.Stretch();
    coverRect.coversInsets = true;
    Image& cover = overlay.AddComponent<Image>();
    cover.color = {0.2f, 0.55f, 0.9f, 1.0f};
    // The wave edge: rounded crests of the same water riding on its top, and foam above them.
    for (int i = 0; i < TransitionOverlay::WaveCount; ++i) {
        // All crests share one name, and the bubbles below share another. Both names and both
        // counts come from TransitionOverlay, so change them there and not here. Only anchors,
        // size and look are set at this point, no position.
        GameObject& wave = scene.CreateObject(TransitionOverlay::WaveName, &overlay.transform);
        RectTransform& rect = wave.AddComponent<RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.sizeDelta = {260.0f, 130.0f};
        Image& crest = wave.AddComponent<Image>();
        crest.shape = Image::ImageShape::Circle;
        crest.color = cover.color;
        crest.raycastTarget = false;
    }
    for (int i = 0; i < TransitionOverlay::BubbleCount; ++i) {
        GameObject& bubble = scene.CreateObject(TransitionOverlay::BubbleName, &overlay.transform);
        RectTransform& rect = bubble.AddComponent<RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        // The sizes cycle through 28, 37, 46, 55 and 64, and the sixth bubble starts again at 28.
        rect.sizeDelta = glm::vec2(28.0f + 9.0f * static_cast<float>(i % 5));
        Image& ring = bubble.AddComponent<Image>();
        ring.shape = Image::ImageShape::Ring;
        ring.ringThickness = 0.18f;
        ring.color = {0.85f, 0.95f, 1.0f, 0.7f};
        ring.raycastTarget = false;
    }
    persistent.transitionAnim = &overlay.AddComponent<Animator>();
    persistent.transitionGO = &overlay;
    // The cover starts hidden. The persistent object already holds pointers to the overlay and its
    // animator, so it can still reach them while the overlay is inactive.
    overlay.SetActive(false);
}

}  // namespace

namespace GameScene {

// The stages' looks live in content/stages/, one file per stage; their numbers and the
// economy in content/StageProgression.
std::vector<StageTemplate> DefaultStages() {
    return StageCatalog::NormalStages();
}

std::vector<StageTemplate> DefaultBonusStages() {
    return StageCatalog::BonusStages();
}

GameplayTuning DefaultGameplayTuning() {
    return StageProgression::Gameplay();
}

UpgradeTuning DefaultUpgradeTuning() {
    return StageProgression::Economy();
}

// Fields not assigned here, such as hasHud, keep what Config itself gives them. A caller can
// change single parts of the result before passing it to Build.
Config DefaultConfig() {
    Config config;
    config.stages = DefaultStages();
    config.bonusStages = DefaultBonusStages();
    config.dropletTemplates = DropletTemplates::OrdinaryDroplets();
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
    // The tuning is carried over field by field, here and for the upgrades below. A new tuning
    // value needs its own line, or the manager goes on with its own default.
    gameplay.isDropletGameplay = config.gameplay.isDropletGameplay;
    gameplay.maxDoubleMoneyTime = config.gameplay.maxDoubleMoneyTime;
    gameplay.enableProgressiveColorization = config.gameplay.enableProgressiveColorization;
    gameplay.bonusStageGoalFactor = config.gameplay.bonusStageGoalFactor;
    gameplay.bonusStageRewardFactor = config.gameplay.bonusStageRewardFactor;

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

    if (config.hasHud) {
        // The interface comes first because the options panel is built with the UIManager it
        // returns.
        UIManager& hud = InterfaceLayout::Build(scene);
        ShopPanelLayout::Build(scene);
        OptionsPanelLayout::Build(scene, hud);
        // A slot for every stage with every bonus stage placed.
        WorldMapLayout::Build(scene,
                              static_cast<int>(config.stages.size() + config.bonusStages.size()));
        ReviewDialogLayout::Build(scene);
    } else {
        // Without the interface a WorldMenu still exists, and its worldObject points at an empty,
        // inactive object instead of staying unset.
        GameObject& worldMenuObject = scene.CreateObject("WorldMenu");
        WorldMenu& worldMenu = worldMenuObject.AddComponent<WorldMenu>();
        GameObject& map = scene.CreateObject("WorldMap", &worldMenuObject.transform);
        map.SetActive(false);
        worldMenu.worldObject = &map;
    }
}

// The order of the first two calls matters, since both register some of the same names. The clips
// and the icons take no pool: they are registered globally, so calling this for another pool
// registers them again.
void RegisterTemplates(ObjectPool& pool) {
    DropletTemplates::Register(pool);
    // The special droplets register over the plain stand-ins of the same names.
    SpecialDropletParts::Register(pool);
    InterfaceLayout::RegisterTemplates(pool);
    ShopPreviewClips::Register();
    GameIcons::Register();
}

}  // namespace GameScene
