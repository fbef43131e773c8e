#include "content/DropletTemplates.h"

#include "content/ReturnToPoolAfter.h"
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
};

// Every droplet the spawn sequence asks for by name.
constexpr DropletKind DropletKinds[] = {
    {DropletTemplates::OrdinaryDroplet, false},
    {"DropletBoy-Chubby", true},
    {"DropletBoy-GoldenBoy Variant", false},
    {"SpeedBoyRV", false},
    {"ChubbyBoyRV", false},
};

struct EffectKind {
    const char* poolName;
    float lifeSeconds;
};

// One-shot effects that go back to the pool by themselves.
constexpr EffectKind EffectKinds[] = {
    {"SpawnSplash", 0.5f},
    {"DropletSplash", 0.6f},
    {"DespawnPop", 0.4f},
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

GameObject& MakeEffect(Scene& scene, const std::string& name, float lifeSeconds) {
    GameObject& root = scene.CreateObject(name);
    root.AddComponent<ReturnToPoolAfter>(lifeSeconds);
    return root;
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
        pool.RegisterTemplate(name, [name, isChubby](Scene& scene) -> GameObject& {
            return MakeDroplet(scene, name, isChubby);
        });
    }
    for (const EffectKind& kind : EffectKinds) {
        const std::string name = kind.poolName;
        const float seconds = kind.lifeSeconds;
        pool.RegisterTemplate(name, [name, seconds](Scene& scene) -> GameObject& {
            return MakeEffect(scene, name, seconds);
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
