/*
 * Builds the special droplets, the golden burst and the cash pickup, and registers them as pool
 * templates. For a droplet, the template callback has the kit make the root, DropletTemplates wire
 * it, and MakeSpecial dress the body and add the part for its kind. MakeSpecial looks for a
 * WaterDroplet and an Animator on the root and goes without whichever is missing, so they have to
 * be in place before it runs. The golden kind also gets a motion that swells the body once its
 * trigger fires.
 */
#include "content/SpecialDropletParts.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/DropletBody.h"
#include "content/DropletTemplates.h"
#include "content/SceneKit.h"
#include "droplets/BigDroplet.h"
#include "droplets/Cash.h"
#include "droplets/DoubleSpeedDroplet.h"
#include "droplets/GoldenBoy.h"
#include "droplets/WaterDroplet.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralMotions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

// One row serves both ways a droplet gets its look. Register passes the colours and scale to the
// kit, while DressBody applies colours and glow, and uses the scale only when it has to make the
// body itself.
struct SpecialDropletLook {
    const char* poolName;
    BonusDropletType type;
    glm::vec4 body;
    glm::vec4 accent;
    float bodyScale;  // relative to an ordinary droplet
    float glow;       // share of the colour shown whatever the light
};

// The three special droplets, as the spawn sequence names them.
constexpr SpecialDropletLook SpecialDroplets[] = {
    {"DropletBoy-GoldenBoy Variant",
     BonusDropletType::GoldenDroplet,
     {1.0f, 0.80f, 0.22f, 1.0f},
     {0.93f, 0.56f, 0.10f, 1.0f},
     1.0f,
     0.35f},
    {"ChubbyBoyRV",
     BonusDropletType::BigDroplet,
     {0.55f, 0.45f, 1.0f, 1.0f},
     {0.38f, 0.28f, 0.90f, 1.0f},
     1.45f,
     0.15f},
    {"SpeedBoyRV",
     BonusDropletType::DoubleSpeedDroplet,
     {1.0f, 0.42f, 0.36f, 1.0f},
     {0.95f, 0.22f, 0.25f, 1.0f},
     1.0f,
     0.2f},
};

// Size of a body made by DressBody, before the row's bodyScale. At the big droplet's 1.45, the
// radius of 0.3 becomes 0.435 and the height of 0.9 becomes 1.305.
struct BodyShape {
    float radius = 0.3f;
    float height = 0.9f;
};
constexpr BodyShape DropletBodyShape{};

// The golden droplet's pop before it bursts: a shiver that grows while it swells.
struct GoldPopTuning {
    float shiversPerSecond = 9.0f;
    float shiverAmplitude = 0.14f;
    float swell = 0.3f;  // extra size reached at the burst
};
constexpr GoldPopTuning GoldPop{};

struct GoldExplodeTuning {
    int sparkCount = 40;
    float lifetime = 0.7f;
    glm::vec2 speed{2.5f, 5.5f};
    glm::vec2 size{0.08f, 0.2f};
    glm::vec4 color{1.0f, 0.86f, 0.3f, 1.0f};
};
constexpr GoldExplodeTuning GoldExplode{};

struct CashTuning {
    float suckSpeed = 14.0f;  // units per second toward the money counter
    float coinRadius = 0.14f;
    float coinThickness = 0.035f;
    glm::vec4 color{1.0f, 0.82f, 0.2f, 1.0f};
};
constexpr CashTuning CashPickup{};

// A kind with no row gets the golden one, so the caller has a valid reference in every case. It
// points into the constant table and can be kept.
const SpecialDropletLook& LookOf(BonusDropletType type) {
    for (const SpecialDropletLook& look : SpecialDroplets) {
        if (look.type == type) {
            return look;
        }
    }
    return SpecialDroplets[0];
}

Material Glowing(const glm::vec4& color, float glow) {
    Material material = Material::MakeLit(color, 0.6f);
    material.emission = glow;
    return material;
}

// The body a special droplet wears: the existing one made to glow in the kind's colours, or a new
// one under "MeshBoy" for a droplet built without a look.
GameObject* DressBody(GameObject& root, WaterDroplet* droplet, const SpecialDropletLook& look) {
    const std::vector<Material> materials{Glowing(look.body, look.glow),
                                          Glowing(look.accent, look.glow)};
    if (auto* existing = root.GetComponentInChildren<MeshRenderer>()) {
        // The whole material list is replaced, on the one renderer the search returned. The scale
        // is left alone here, because Register has already worked bodyScale into the height it
        // gives the kit.
        existing->materials = materials;
        return &existing->GetGameObject();
    }
    Transform* meshBoy = root.transform.Find("MeshBoy");
    GameObject& body =
        root.GetScene().CreateObject("SpecialBody", meshBoy != nullptr ? meshBoy : &root.transform);
    body.transform.localScale = glm::vec3(look.bodyScale);
    body.AddComponent<MeshRenderer>(
        MeshFactory::Share(DropletBody::Make(DropletBodyShape.radius, DropletBodyShape.height)),
        materials);
    // Only a body made here needs linking to the droplet; the early return above leaves an
    // existing link as it was.
    if (droplet != nullptr) {
        droplet->skinnedMeshRenderer = body.GetComponent<MeshRenderer>();
    }
    return &body;
}

// On "GoldPop" the body shivers and swells for as long as the golden droplet waits before it
// bursts, then holds its swollen size until the droplet is taken out again.
Animator::Motion GoldPopMotion(GameObject& body) {
    struct State {
        // Body scale at the moment the pop starts. Each frame's size is computed from it and not
        // from the previous frame, so the growth does not compound.
        glm::vec3 restScale{1.0f};
        float elapsed = 0.0f;
        unsigned epoch = 0;
        bool isRunning = false;
        // The trigger's id in the animator it was looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId goldPop;
    };
    // Shared because the motion is copied, for instance into the list given to Combine, and the
    // copies must all follow the same pop.
    auto state = std::make_shared<State>();
    GameObject* target = &body;
    return [state, target](Animator& animator, float dt) {
        Transform& transform = target->transform;
        // Looks the trigger up once and not every frame. An id belongs to the animator it came
        // from, so it is fetched again when a different one runs the motion.
        if (state->idsOf != &animator) {
            state->idsOf = &animator;
            state->goldPop = animator.TriggerId("GoldPop");
        }
        // A new epoch ends the pop and puts the resting scale back. isRunning stays true after
        // full size is reached, so this is the one place where the swelling is undone; without it
        // a reused droplet would keep its burst size, and its next pop would take that as the
        // resting scale.
        if (state->epoch != animator.GetStateEpoch()) {
            state->epoch = animator.GetStateEpoch();
            // If no pop has run, restScale still holds its default of 1, and writing it would
            // overwrite the body's real scale.
            if (state->isRunning || state->elapsed > 0.0f) {
                transform.localScale = state->restScale;
            }
            state->isRunning = false;
            state->elapsed = 0.0f;
        }
        // The trigger is consumed before isRunning is tested, so one fired during a pop is used up
        // and ignored. The other way round it could stay set and start a pop later.
        if (animator.ConsumeTrigger(state->goldPop) && !state->isRunning) {
            state->restScale = transform.localScale;
            state->isRunning = true;
            state->elapsed = 0.0f;
        }
        if (!state->isRunning) {
            return;
        }
        // Clamped so that t stops at exactly 1; the sine below stops with it, which holds the last
        // pose.
        state->elapsed = std::fmin(state->elapsed + dt, GoldenBoy::PopDelaySeconds);
        const float t = state->elapsed / GoldenBoy::PopDelaySeconds;
        constexpr float twoPi = 6.2831853f;
        // The factor t builds the shiver up from nothing: halfway through it reaches 0.07 at most,
        // at the end 0.14.
        const float shiver = GoldPop.shiverAmplitude * t *
                             std::sin(twoPi * GoldPop.shiversPerSecond * state->elapsed);
        // Squaring t makes the growth start slowly: 1.075 times the size halfway, 1.3 times at the
        // end.
        const float grow = 1.0f + GoldPop.swell * t * t;
        // Height takes the shiver with the opposite sign to width and depth, so the body squashes
        // and stretches in turn. With grow at 1.3 and a shiver of 0.1 it is 1.4 times as wide and
        // 1.2 times as high.
        transform.localScale =
            state->restScale * glm::vec3(grow + shiver, grow - shiver, grow + shiver);
    };
}

}  // namespace

namespace SpecialDropletParts {

glm::vec4 BodyColor(BonusDropletType type) {
    return LookOf(type).body;
}

// Run this once per droplet: each call adds another part and, for a golden droplet with an
// animator, another pop motion.
BonusDroplet& MakeSpecial(GameObject& droplet, BonusDropletType type) {
    const SpecialDropletLook& look = LookOf(type);
    WaterDroplet* water = droplet.GetComponent<WaterDroplet>();
    GameObject* body = DressBody(droplet, water, look);
    BonusDroplet* part = nullptr;
    switch (type) {
        case BonusDropletType::GoldenDroplet: {
            part = &droplet.AddComponent<GoldenBoy>();
            if (Animator* animator = droplet.GetComponent<Animator>(); animator != nullptr) {
                Animator::Motion pop = GoldPopMotion(*body);
                // A motion already set is joined with the pop; assigning the pop alone would drop
                // the droplet's other moves.
                animator->motion =
                    animator->motion ? Motions::Combine({animator->motion, pop}) : pop;
            }
            break;
        }
        case BonusDropletType::BigDroplet:
            part = &droplet.AddComponent<BigDroplet>();
            break;
        case BonusDropletType::DoubleSpeedDroplet:
            part = &droplet.AddComponent<DoubleSpeedDroplet>();
            break;
    }
    if (part == nullptr) {
        // A kind this build does not know: a droplet that offers nothing special when rewarded.
        part = &droplet.AddComponent<BonusDroplet>();
    }
    part->bonusDropletType = type;
    // Its jump rises past the water bar: the bar lets it through, so the player keeps it in sight.
    std::vector<MeshRenderer*> renderers;
    // Gathered after DressBody, so that a body made there is included.
    droplet.GetComponentsInChildren<MeshRenderer>(renderers);
    for (MeshRenderer* renderer : renderers) {
        renderer->staysOverInterface = true;
    }
    if (Collider* collider = droplet.GetComponent<Collider>()) {
        collider->touchTargetSize = TouchTargetSize;
    }
    return *part;
}

GameObject& MakeGoldExplode(Scene& scene) {
    GameObject& root = scene.CreateObject("GoldExplode");
    ParticleSystem& sparks = root.AddComponent<ParticleSystem>();
    sparks.playOnEnable = true;
    sparks.isLooping = false;
    // With no steady emission, the sparks come from the burst alone.
    sparks.emissionRate = 0.0f;
    sparks.duration = GoldExplode.lifetime;
    sparks.burstCount = GoldExplode.sparkCount;
    sparks.startLifetime = GoldExplode.lifetime;
    sparks.startSpeed = GoldExplode.speed;
    sparks.startSize = GoldExplode.size;
    sparks.startColor = GoldExplode.color;
    // The same colour with alpha 0, so the sparks fade out without changing hue.
    sparks.endColor = {GoldExplode.color.r, GoldExplode.color.g, GoldExplode.color.b, 0.0f};
    sparks.shape = ParticleSystem::Shape::Sphere;
    sparks.drag = 1.5f;
    sparks.stopAction = ParticleSystem::StopAction::ReturnToPool;
    return root;
}

GameObject& MakeCash(Scene& scene) {
    GameObject& root = scene.CreateObject("Cash");
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.isKinematic = false;
    body.useGravity = true;
    Cash& cash = root.AddComponent<Cash>();
    cash.rb = &body;
    cash.suckSpeed = CashPickup.suckSpeed;
    // The coin stands on its edge, facing its flight direction.
    GameObject& coin = scene.CreateObject("Coin", &root.transform);
    // A quarter turn, in radians. It is set on the child, which leaves the root's own rotation
    // free for its Rigidbody.
    coin.transform.localRotation = glm::angleAxis(1.5707963f, glm::vec3(1.0f, 0.0f, 0.0f));
    coin.AddComponent<MeshRenderer>(
        MeshFactory::Share(MeshFactory::Cylinder(CashPickup.coinRadius, CashPickup.coinThickness)),
        std::vector<Material>{Glowing(CashPickup.color, 0.3f)});
    return root;
}

void Register(ObjectPool& pool) {
    for (const SpecialDropletLook& special : SpecialDroplets) {
        const std::string name = special.poolName;
        const BonusDropletType type = special.type;
        SceneKit::DropletLook kitLook;
        kitLook.body = special.body;
        kitLook.accent = special.accent;
        // Scales the kit's default height, so a bodyScale of 1 keeps the ordinary size and 1.45
        // makes the big droplet 45 percent taller.
        kitLook.height *= special.bodyScale;
        // The callback captures copies of name, kind and look, since the locals end with each pass
        // of the loop.
        pool.RegisterTemplate(name, [name, type, kitLook](Scene& scene) -> GameObject& {
            GameObject& root = SceneKit::MakeDropletTemplate(scene, name, kitLook);
            DropletTemplates::WireDroplet(root, false);
            MakeSpecial(root, type);
            return root;
        });
    }
    pool.RegisterTemplate("GoldExplode",
                          [](Scene& scene) -> GameObject& { return MakeGoldExplode(scene); });
    pool.RegisterTemplate("Cash", [](Scene& scene) -> GameObject& { return MakeCash(scene); });
}

}  // namespace SpecialDropletParts
