#include "content/DropletTemplates.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "content/FloatingAmount.h"
#include "content/ReturnToPoolAfter.h"
#include "content/SceneKit.h"
#include "droplets/WaterDroplet.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/grass/GrassActor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// What a droplet wears on its head. The stage dresses every ordinary droplet's body in its own
// two colours, so the ordinary kinds tell themselves apart by these.
enum class Headwear { None, Sprout, Bow, Beanie, Crown };

struct DropletKind {
    const char* poolName;
    bool isChubby;
    bool hasLook;
    bool isOrdinary;  // one of the game's dropletTemplates, picked at random for a spawn
    Headwear headwear;
};

// Every droplet the spawn sequence asks for by name. The special ones get their own parts and
// looks from the special-droplet kit, which registers over these plain ones.
constexpr DropletKind DropletKinds[] = {
    {DropletTemplates::OrdinaryDroplet, false, true, true, Headwear::None},
    {"DropletBoy-Sprout", false, true, true, Headwear::Sprout},
    {"DropletBoy-Bow", false, true, true, Headwear::Bow},
    {"DropletBoy-Beanie", false, true, true, Headwear::Beanie},
    {"DropletBoy-Chubby", true, true, false, Headwear::Crown},
    {"DropletBoy-GoldenBoy Variant", false, false, false, Headwear::None},
    {"SpeedBoyRV", false, false, false, Headwear::None},
    {"ChubbyBoyRV", false, false, false, Headwear::None},
};

// Headwear colours; sizes are shares of the droplet's height.
struct HeadwearLook {
    glm::vec4 main;
    glm::vec4 trim;
};
const HeadwearLook SproutLook{{0.36f, 0.76f, 0.3f, 1.0f}, {0.26f, 0.6f, 0.24f, 1.0f}};
const HeadwearLook BowLook{{1.0f, 0.42f, 0.62f, 1.0f}, {0.9f, 0.28f, 0.5f, 1.0f}};
const HeadwearLook BeanieLook{{0.95f, 0.35f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
const HeadwearLook CrownLook{{1.0f, 0.8f, 0.25f, 1.0f}, {0.95f, 0.3f, 0.45f, 1.0f}};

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
// The grass parts a little wider than the body (blades brushing its sides lean away too), and the
// path a running droplet parts closes behind it within about half a second.
constexpr float GrassReachOfBody = 1.5f;
constexpr float GrassTrailSeconds = 0.25f;
constexpr glm::vec2 MoneyCounterSize{240.0f, 64.0f};
constexpr glm::vec4 MoneyCounterPill{0.08f, 0.14f, 0.32f, 0.78f};
constexpr glm::vec4 MoneyCounterInk{1.0f, 0.9f, 0.45f, 1.0f};
constexpr float MoneyCounterFontSize = 44.0f;
constexpr glm::vec4 MoneyCounterOutline{0.1f, 0.2f, 0.45f, 1.0f};
constexpr float MoneyCounterOutlineWidth = 4.0f;

GameObject* FindChild(GameObject& root, const char* name) {
    Transform* found = root.transform.Find(name);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

Mesh Painted(Mesh mesh, const glm::vec4& color) {
    mesh.SetColor(color);
    return mesh;
}

glm::mat4 Pose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r), s);
}

glm::quat Turn(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The headwear of a droplet of the given height, standing on its tip (y = height) and facing +Z.
// How finely headwear is built: the plain one is worn while the body is seen small.
struct WearDetail {
    int tubeSides = 6;
    int sphereSegments = 10, sphereRings = 8;
    int sproutRings = 6;
    int latheSegments = 16;
    int torusSegments = 18, torusSides = 8;
    int bandSegments = 16, coneSegments = 6;
    int gemSegments = 8, gemRings = 6;
};
constexpr WearDetail PlainWear{4, 7, 6, 4, 10, 14, 6, 10, 5, 5, 4};
constexpr WearDetail FarWear{3, 5, 4, 3, 8, 10, 4, 8, 4, 4, 3};  // on the far body

Mesh MakeHeadwear(Headwear kind, float height, const WearDetail& detail = {}) {
    const float h = height;
    const glm::vec3 tip{0.0f, h, 0.0f};
    const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
    Mesh mesh;
    switch (kind) {
        case Headwear::Sprout:
            mesh.Append(Painted(MeshFactory::Tube({tip - glm::vec3(0.0f, 0.03f * h, 0.0f),
                                                   tip + glm::vec3(0.0f, 0.1f * h, 0.0f),
                                                   tip + glm::vec3(0.03f * h, 0.17f * h, 0.0f)},
                                                  0.018f * h, detail.tubeSides),
                                SproutLook.trim));
            for (float side : {-1.0f, 1.0f}) {
                const glm::quat r = Turn(side * 40.0f, {0, 0, 1});
                mesh.Append(
                    Painted(MeshFactory::Sphere(1.0f, detail.sphereSegments, detail.sproutRings),
                            SproutLook.main),
                    Pose(tip + glm::vec3(side * 0.09f * h + 0.03f * h, 0.19f * h, 0.0f), r,
                         {0.1f * h, 0.03f * h, 0.06f * h}));
            }
            break;
        case Headwear::Bow: {
            const glm::vec3 knot{0.13f * h, 0.8f * h, 0.05f * h};
            for (float side : {-1.0f, 1.0f}) {
                mesh.Append(
                    Painted(MeshFactory::Sphere(1.0f, detail.sphereSegments, detail.sphereRings),
                            BowLook.main),
                    Pose(knot + glm::vec3(0.0f, 0.0f, side * 0.09f * h),
                         Turn(side * 20.0f, {1, 0, 0}), {0.04f * h, 0.07f * h, 0.09f * h}));
            }
            mesh.Append(
                Painted(MeshFactory::Sphere(0.04f * h, detail.sphereSegments, detail.sphereRings),
                        BowLook.trim),
                Pose(knot + glm::vec3(0.01f * h, 0.0f, 0.0f), none, glm::vec3(1.0f)));
            break;
        }
        case Headwear::Beanie:
            // Closed underneath, where the body and the trim hide it, so that no back face of
            // the hat is drawn; the rim twice, so that the side keeps its own normals.
            mesh.Append(Painted(MeshFactory::Lathe({{0.0f, 0.0f},
                                                    {0.2f * h, 0.0f},
                                                    {0.2f * h, 0.0f},
                                                    {0.17f * h, 0.08f * h},
                                                    {0.1f * h, 0.16f * h},
                                                    {0.0f, 0.19f * h}},
                                                   detail.latheSegments),
                                BeanieLook.main),
                        Pose(tip - glm::vec3(0.0f, 0.2f * h, 0.0f), none, glm::vec3(1.0f)));
            mesh.Append(Painted(MeshFactory::Torus(0.19f * h, 0.035f * h, detail.torusSegments,
                                                   detail.torusSides),
                                BeanieLook.trim),
                        Pose(tip - glm::vec3(0.0f, 0.19f * h, 0.0f), none, glm::vec3(1.0f)));
            mesh.Append(
                Painted(MeshFactory::Sphere(0.06f * h, detail.sphereSegments, detail.sphereRings),
                        BeanieLook.trim),
                Pose(tip + glm::vec3(0.0f, 0.0f, 0.0f), none, glm::vec3(1.0f)));
            break;
        case Headwear::Crown: {
            const glm::vec3 band = tip - glm::vec3(0.0f, 0.12f * h, 0.0f);
            mesh.Append(
                Painted(MeshFactory::Cylinder(0.13f * h, 0.06f * h, detail.bandSegments, false),
                        CrownLook.main),
                Pose(band, none, glm::vec3(1.0f)));
            for (int i = 0; i < 5; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
                const glm::vec3 at =
                    band + glm::vec3(std::cos(a) * 0.12f * h, 0.05f * h, std::sin(a) * 0.12f * h);
                mesh.Append(Painted(MeshFactory::Cone(0.03f * h, 0.08f * h, detail.coneSegments),
                                    CrownLook.main),
                            Pose(at, none, glm::vec3(1.0f)));
            }
            mesh.Append(
                Painted(MeshFactory::Sphere(0.025f * h, detail.gemSegments, detail.gemRings),
                        CrownLook.trim),
                Pose(band + glm::vec3(0.0f, 0.03f * h, 0.13f * h), none, glm::vec3(1.0f)));
            break;
        }
        case Headwear::None:
            break;
    }
    return mesh;
}

// How finely headwear is built: for the droplet's own body, its distant one or its far one.
enum class WearLevel { Full, Plain, Far };

// One shared mesh per kind of headwear and detail: every copy of a droplet wears the same one.
std::shared_ptr<const Mesh> SharedHeadwear(Headwear kind, float height, WearLevel level) {
    struct Entry {
        Headwear kind;
        float height;
        WearLevel level;
        std::shared_ptr<const Mesh> mesh;
    };
    static std::vector<Entry> made;
    for (const Entry& entry : made) {
        if (entry.kind == kind && entry.height == height && entry.level == level) {
            return entry.mesh;
        }
    }
    const WearDetail detail = level == WearLevel::Plain ? PlainWear
                              : level == WearLevel::Far ? FarWear
                                                        : WearDetail{};
    made.push_back({kind, height, level, MeshFactory::Share(MakeHeadwear(kind, height, detail))});
    return made.back().mesh;
}

// Puts the headwear on the body, so that it runs, jumps and flips with it.
void AddHeadwear(GameObject& root, Headwear kind, float height) {
    Transform* body = root.transform.Find("Body");
    if (kind == Headwear::None || body == nullptr) {
        return;
    }
    GameObject& wear = root.GetScene().CreateObject("Headwear", body);
    MeshRenderer& renderer = wear.AddComponent<MeshRenderer>(
        SharedHeadwear(kind, height, WearLevel::Full),
        std::vector<Material>{Material::MakeLit({1, 1, 1, 1}, 0.35f)});
    renderer.castsShadow = false;
    if (const MeshRenderer* bodyRenderer = body->GetGameObject().GetComponent<MeshRenderer>()) {
        SceneKit::WearDistantWith(renderer, SharedHeadwear(kind, height, WearLevel::Plain),
                                  *bodyRenderer, SharedHeadwear(kind, height, WearLevel::Far));
    }
}

const DropletKind& KindOf(const std::string& name) {
    for (const DropletKind& kind : DropletKinds) {
        if (name == kind.poolName) {
            return kind;
        }
    }
    return DropletKinds[0];
}

GameObject& MakeMoneyCounter(Scene& scene) {
    GameObject& root = scene.CreateObject("SpawnedMoneyCounter");
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = MoneyCounterSize;
    // A dark pill behind the amount, so it reads over pale foliage, sand, snow and the water bar.
    Image& pill = root.AddComponent<Image>();
    pill.shape = Image::ImageShape::RoundedRect;
    pill.color = MoneyCounterPill;
    pill.cornerRadius = MoneyCounterSize.y * 0.5f;
    pill.raycastTarget = false;
    GameObject& label = scene.CreateObject("Amount", &root.transform);
    label.AddComponent<RectTransform>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.fontSize = MoneyCounterFontSize;
    text.isBold = true;
    text.color = MoneyCounterInk;
    text.outlineColor = MoneyCounterOutline;
    text.outlineWidth = MoneyCounterOutlineWidth;
    FloatingAmount& motion = root.AddComponent<FloatingAmount>();
    motion.pill = &pill;
    motion.label = &text;
    return root;
}

}  // namespace

namespace DropletTemplates {

std::vector<std::string> OrdinaryDroplets() {
    std::vector<std::string> names;
    for (const DropletKind& kind : DropletKinds) {
        if (kind.isOrdinary) {
            names.push_back(kind.poolName);
        }
    }
    return names;
}

GameObject& MakeLookedDroplet(Scene& scene, const std::string& name, bool isChubby) {
    const SceneKit::DropletLook& look = isChubby ? ChubbyLook : OrdinaryLook;
    GameObject& root = SceneKit::MakeDropletTemplate(scene, name, look);
    // After the body: the stage's materials go to the first renderer found, the body's.
    AddHeadwear(root, KindOf(name).headwear, look.height);
    WireDroplet(root, isChubby);
    return root;
}

GameObject& MakeDroplet(Scene& scene, const std::string& name, bool isChubby) {
    GameObject& root = scene.CreateObject(name);
    root.tag = "Player";  // what the flowers along the tracks bounce for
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
    particles.SetPresentationOnly(true);  // looping: the droplet plays and stops it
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
    GrassActor& grassActor = root.AddComponent<GrassActor>();
    if (const Collider* body = root.GetComponent<Collider>()) {
        grassActor.radius = body->radius * GrassReachOfBody;
        grassActor.centre = body->center;
    }
    grassActor.trailSeconds = GrassTrailSeconds;
    droplet.grassActor = &grassActor;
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
