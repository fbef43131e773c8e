#include "content/DropletTemplates.h"

#include "content/ReturnToPoolAfter.h"
#include "content/SceneKit.h"
#include "droplets/WaterDroplet.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

struct DropletKind {
    const char* poolName;
    bool isChubby;
    bool hasLook;
};

// Every droplet the spawn sequence asks for by name. The special ones get their own parts and
// looks from the special-droplet kit, which registers over these plain ones.
constexpr DropletKind DropletKinds[] = {
    {DropletTemplates::OrdinaryDroplet, false, true},
    {"DropletBoy-Chubby", true, true},
    {"DropletBoy-GoldenBoy Variant", false, false},
    {"SpeedBoyRV", false, false},
    {"ChubbyBoyRV", false, false},
};

const SceneKit::DropletLook OrdinaryLook{};
const SceneKit::DropletLook ChubbyLook{
    {0.25f, 0.6f, 0.98f, 1.0f}, {0.15f, 0.38f, 0.9f, 1.0f}, 1.25f};

struct EffectKind {
    const char* poolName;
    glm::vec4 color;
};

// One-shot particle bursts that go back to the pool when their particles are gone.
const EffectKind EffectKinds[] = {
    {"SpawnSplash", {0.55f, 0.8f, 1.0f, 0.9f}},
    {"DropletSplash", {0.45f, 0.75f, 1.0f, 0.9f}},
    {"DespawnPop", {1.0f, 1.0f, 1.0f, 0.9f}},
};

// Level-up icons ride on a droplet until it lands; the droplet returns them.
constexpr const char* IconKinds[] = {"LevelUpSpeed", "LevelUpSize", "LevelUpIncome"};

constexpr float DropletRadius = 0.3f;
constexpr float MoneyCounterSeconds = 1.0f;
constexpr float MoneyCounterRise = 120.0f;  // canvas units per second

GameObject* FindChild(GameObject& root, const char* name) {
    Transform* found = root.transform.Find(name);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

GameObject& MakeMoneyCounter(Scene& scene) {
    GameObject& root = scene.CreateObject("SpawnedMoneyCounter");
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = {360.0f, 80.0f};
    ReturnToPoolAfter& life = root.AddComponent<ReturnToPoolAfter>(MoneyCounterSeconds);
    life.riseSpeed = MoneyCounterRise;
    GameObject& label = scene.CreateObject("Amount", &root.transform);
    label.AddComponent<RectTransform>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.fontSize = 44.0f;
    text.isBold = true;
    return root;
}

}  // namespace

namespace DropletTemplates {

GameObject& MakeLookedDroplet(Scene& scene, const std::string& name, bool isChubby) {
    GameObject& root =
        SceneKit::MakeDropletTemplate(scene, name, isChubby ? ChubbyLook : OrdinaryLook);
    WireDroplet(root, isChubby);
    return root;
}

GameObject& MakeDroplet(Scene& scene, const std::string& name, bool isChubby) {
    GameObject& root = scene.CreateObject(name);
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    Collider& collider = root.AddComponent<Collider>();
    collider.radius = DropletRadius;
    root.AddComponent<Animator>();

    scene.CreateObject("MeshBoy", &root.transform);
    for (const char* item : {"Sunglasses", "Shoes", "Backpack", "SpeedBonusIcon"}) {
        scene.CreateObject(item, &root.transform).SetActive(false);
    }
    GameObject& lines = scene.CreateObject("SpeedLines", &root.transform);
    ParticleSystem& particles = lines.AddComponent<ParticleSystem>();
    particles.playOnEnable = false;
    particles.isStretched = true;
    GameObject& splashPoint = scene.CreateObject("SpawnSplash", &root.transform);
    splashPoint.transform.localPosition = {0.0f, -DropletRadius, 0.0f};

    WireDroplet(root, isChubby);
    return root;
}

WaterDroplet& WireDroplet(GameObject& root, bool isChubby) {
    WaterDroplet& droplet = root.AddComponent<WaterDroplet>();
    droplet.isChubby = isChubby;
    droplet.anim = root.GetComponent<Animator>();
    droplet.meshBoy = FindChild(root, "MeshBoy");
    droplet.sunglasses = FindChild(root, "Sunglasses");
    droplet.shoes = FindChild(root, "Shoes");
    droplet.backpack = FindChild(root, "Backpack");
    droplet.speedBonusIcon = FindChild(root, "SpeedBonusIcon");
    if (GameObject* lines = FindChild(root, "SpeedLines")) {
        droplet.speedLines = lines->GetComponent<ParticleSystem>();
    }
    if (GameObject* splash = FindChild(root, "SpawnSplash")) {
        droplet.spawnSpash = &splash->transform;
    }
    droplet.skinnedMeshRenderer = root.GetComponentInChildren<MeshRenderer>();
    return droplet;
}

void Register(ObjectPool& pool) {
    for (const DropletKind& kind : DropletKinds) {
        const std::string name = kind.poolName;
        const bool isChubby = kind.isChubby;
        const bool hasLook = kind.hasLook;
        pool.RegisterTemplate(name, [name, isChubby, hasLook](Scene& scene) -> GameObject& {
            return hasLook ? MakeLookedDroplet(scene, name, isChubby)
                           : MakeDroplet(scene, name, isChubby);
        });
    }
    for (const EffectKind& kind : EffectKinds) {
        const std::string name = kind.poolName;
        const glm::vec4 color = kind.color;
        pool.RegisterTemplate(name, [name, color](Scene& scene) -> GameObject& {
            return SceneKit::MakeSplashTemplate(scene, name, color);
        });
    }
    for (const char* icon : IconKinds) {
        const std::string name = icon;
        pool.RegisterTemplate(
            name, [name](Scene& scene) -> GameObject& { return scene.CreateObject(name); });
    }
    pool.RegisterTemplate("SpawnedMoneyCounter",
                          [](Scene& scene) -> GameObject& { return MakeMoneyCounter(scene); });
}

}  // namespace DropletTemplates
