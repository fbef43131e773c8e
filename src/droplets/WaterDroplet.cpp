/*
 * Drives a droplet through a pooled life from flags and pointers rather than an explicit state: a
 * set currentPath means running, isJumping means steering through the air, isStageCompleted means
 * shrinking away. OnEnable clears what the last life left and joins the game's events, after which
 * StartNewPath has to supply the path, speed and destination. Update then moves the droplet until
 * PathEndReached hands it to physics, and OnTriggerEnter ends the life by reporting the water and
 * despawning. Event handlers store values for the next Update, except that an upgrade spawns its
 * icon at once.
 */
#include "droplets/WaterDroplet.h"

#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "shop/ShopManager.h"
#include "upgrades/UpgradeManager.h"

namespace {

// glm takes w first, so this is the identity rotation.
const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};

float ActiveStageDropletScale() {
    const GameplayManager* gm = GameplayManager::Instance;
    return gm != nullptr && gm->activeStage != nullptr ? gm->activeStage->stageSpecificDropletScale
                                                       : 1.0f;
}

GrassPhysics* ActiveStageGrass() {
    const GameplayManager* gm = GameplayManager::Instance;
    return gm != nullptr && gm->activeStage != nullptr ? gm->activeStage->grassPhysics : nullptr;
}

// Without a shop nothing counts as unlocked, so a droplet then wears no extras and keeps to the
// plain jumps.
bool IsInEffect(DropletEquipmentType item) {
    return ShopManager::Instance != nullptr &&
           ShopManager::Instance->CheckShopItemAvailability(item);
}

bool IsInEffect(DropletAnimationType item) {
    return ShopManager::Instance != nullptr &&
           ShopManager::Instance->CheckShopItemAvailability(item);
}

}  // namespace

void WaterDroplet::Awake() {
    rgbd = GetGameObject().GetComponent<Rigidbody>();
    // Read before a vanish can shrink the object; the end of that shrink restores it for the next
    // life.
    restScale = GetTransform().localScale;
}

void WaterDroplet::OnEnable() {
    // Icons still attached from an earlier life (a droplet that vanished at a stage's end) go back
    // to the pool rather than riding along again.
    ReturnIcons();
    if (speedLines != nullptr && speedLines->IsPlaying()) {
        speedLines->Stop();
    }
    hasPopped = false;
    hasCheckedLooks = false;
    // A droplet taken out again belongs to the running stage, whatever its last life saw.
    isStageCompleted = false;
    // Its last disable left every event it listened to, its path's too.
    joinedPath = nullptr;
    // Set when the last life ended mid-run, as at a stage's completion. StartNewPath then swaps
    // this path for the new one.
    if (currentPath != nullptr) {
        JoinPath(currentPath);
    }
    Listen(GameplayManager::OnDoubleSpeedChanged, &WaterDroplet::DoubleSpeedChanged);
    Listen(GameplayManager::OnStageComplete, &WaterDroplet::StageCompleted);
    Listen(UpgradeManager::OnUpgradeUpdated, &WaterDroplet::UpgradePurchased);

    if (meshBoy != nullptr) {
        const float scale = ActiveStageDropletScale();
        // The body pops in, growing from 0.25 to the stage's scale over a quarter of a second.
        meshBoy->transform.localScale = glm::vec3(0.25f);
        Tween::Scale(*meshBoy, scale, 0.25f);
    }
    if (sunglasses != nullptr) {
        sunglasses->SetActive(IsInEffect(DropletEquipmentType::Sunglasses));
    }
    if (backpack != nullptr) {
        backpack->SetActive(IsInEffect(DropletEquipmentType::Backpack));
    }
    if (shoes != nullptr) {
        shoes->SetActive(IsInEffect(DropletEquipmentType::Shoes));
    }
    hasBacklfip = IsInEffect(DropletAnimationType::Backflip);
    hasFrontflip = IsInEffect(DropletAnimationType::Frontflip);
    hasSpin = IsInEffect(DropletAnimationType::Pirouette);
}

void WaterDroplet::JoinPath(PathCreator* path) {
    // Leaving first keeps the droplet on one path's event at a time; otherwise a path it ran
    // earlier could still move its progress.
    LeavePath();
    if (path != nullptr) {
        joinedPath = path;
        Listen(path->pathUpdated, &WaterDroplet::OnPathChanged);
    }
}

void WaterDroplet::LeavePath() {
    if (joinedPath != nullptr) {
        StopListening(joinedPath->pathUpdated);
        joinedPath = nullptr;
    }
}

void WaterDroplet::StartNewPath(PathCreator* newPath, float newSpeed, Transform* newDestination,
                                const std::vector<Material>* newDropletMat) {
    // A null or empty list leaves the droplet's own materials, which is how the special droplets
    // keep their look. A list of one dresses both slots with that material.
    if (newDropletMat != nullptr && skinnedMeshRenderer != nullptr && !newDropletMat->empty()) {
        const Material& body = (*newDropletMat)[0];
        const Material& accent = newDropletMat->size() > 1 ? (*newDropletMat)[1] : body;
        skinnedMeshRenderer->materials = {body, accent};
    }
    if (GrassPhysics* grass = ActiveStageGrass()) {
        grass->AddGrassActor(grassActor);
    }
    if (rgbd != nullptr) {
        // While it runs, Update places the droplet, so physics must not pull at it. The velocity
        // left by an earlier jump is cleared too.
        rgbd->isKinematic = true;
        rgbd->useGravity = false;
        rgbd->velocity = glm::vec3(0.0f);
    }
    isJumping = false;
    finalDestination = newDestination;
    currentPath = newPath;
    // The droplet follows changes of the path it runs, not of one it ran before.
    JoinPath(newPath);
    speed = newSpeed;
    // Progress restarts, but speedMultiplier is left alone: the spawner sets it after this call.
    distanceTravelled = 0.0f;
}

void WaterDroplet::DoubleSpeedChanged(float newSpeedMultiplier) {
    // The value is the complete multiplier with the boosts already combined, so it replaces the
    // old one.
    speedMultiplier = newSpeedMultiplier;
}

void WaterDroplet::StageCompleted() {
    isStageCompleted = true;
}

void WaterDroplet::UpgradePurchased(UpgradeType upgradeType, int /*newLevel*/, float /*newValue*/) {
    const char* iconName = upgradeType == UpgradeType::Speed  ? "LevelUpSpeed"
                           : upgradeType == UpgradeType::Size ? "LevelUpSize"
                                                              : "LevelUpIncome";
    if (!ObjectPool::Get().HasTemplate(iconName)) {
        return;
    }
    GameObject* icon = ObjectPool::Get().Spawn(iconName, GetTransform().GetPosition(), NoRotation,
                                               &GetTransform());
    if (icon == nullptr) {
        return;
    }
    icon->transform.localScale = glm::vec3(ActiveStageDropletScale());
    icons.push_back(icon->GetHandle());
}

void WaterDroplet::ReturnIcons() {
    for (const ObjectHandle& handle : icons) {
        // An icon that is already gone resolves to null and is skipped.
        if (GameObject* icon = handle.Get()) {
            ObjectPool::Get().Despawn(*icon);
        }
    }
    icons.clear();
}

int WaterDroplet::GetRandomAnimation(int numAnims, const std::vector<int>& listy) {
    if (listy.empty()) {
        return 0;
    }
    const int size = static_cast<int>(listy.size());
    const int first = listy[static_cast<std::size_t>(Random::Range(0, size))];
    // One redraw, which may land on a plain jump again. With even draws from {0, 1, 2}, the 2
    // comes up in 1/3 + 2/3 * 1/3 = 5/9 of jumps rather than a third.
    if (numAnims >= 3 && (first == 0 || first == 1)) {
        return listy[static_cast<std::size_t>(Random::Range(0, size))];
    }
    return first;
}

void WaterDroplet::PathEndReached() {
    // These numbers are the values the animator's jumpAnim parameter takes; 0 and 1 are there
    // without a purchase.
    std::vector<int> animations{0, 1};
    if (hasSpin) {
        animations.push_back(2);
    }
    if (hasBacklfip) {
        animations.push_back(3);
    }
    if (hasFrontflip) {
        animations.push_back(4);
    }
    const int chosen = GetRandomAnimation(static_cast<int>(animations.size()), animations);
    if (anim != nullptr) {
        anim->SetInteger("jumpAnim", chosen);
        anim->SetTrigger("jump1");
    }
    // With no path Update stops placing the droplet, and isJumping lets it steer. This call
    // happens inside Update, so steering begins in the same frame.
    currentPath = nullptr;
    LeavePath();
    isJumping = true;
    if (rgbd != nullptr) {
        rgbd->isKinematic = false;
        rgbd->useGravity = true;
        rgbd->AddForce(glm::vec3(0.0f, JumpImpulse, 0.0f), ForceMode::Impulse);
    }
}

void WaterDroplet::OnPathChanged() {
    if (currentPath != nullptr) {
        // The old distance may mean another place on the changed path, so progress is taken again
        // from where the droplet stands.
        distanceTravelled =
            currentPath->GetPath().GetClosestDistanceAlongPath(GetTransform().GetPosition());
    }
}

void WaterDroplet::Update() {
    const float dt = Time::deltaTime;
    if (isStageCompleted) {
        if (!hasPopped) {
            // Marks the shrink as started, or later frames would start more.
            hasPopped = true;
            GameObject& self = GetGameObject();
            const ObjectHandle life = self.GetHandle();
            Tween::Scale(self, 0.0f, 0.25f).OnComplete([this, life] {
                // The tween can outlive this use of the droplet, so the handle is asked before
                // anything is touched.
                GameObject* me = life.Get();
                if (me == nullptr) {
                    return;
                }
                if (ObjectPool::Get().HasTemplate("DespawnPop")) {
                    ObjectPool::Get().Spawn("DespawnPop", me->transform.GetPosition(), NoRotation);
                }
                ReturnIcons();
                ObjectPool::Get().Despawn(*me);
                // The next life starts at full size; the shrink belonged to this one.
                me->transform.localScale = restScale;
            });
        }
        return;
    }

    // The speed lines show the boost on the run and in the jump alike, and stop with it. Only this
    // droplet plays and stops them, so they are looked at when the boost starts or ends, and once
    // at the start of each life, not every frame.
    const bool isBoosted = speedMultiplier > 1.0f;
    if (speedLines != nullptr && (!hasCheckedLooks || isBoosted != wasBoosted)) {
        if (isBoosted && !speedLines->IsPlaying()) {
            speedLines->Play();
        } else if (!isBoosted && speedLines->IsPlaying()) {
            speedLines->Stop();
        }
    }
    wasBoosted = isBoosted;
    if (currentPath != nullptr) {
        // At speed 5, a frame of 0.02 s and a multiplier of 2, the droplet advances 0.2 units.
        distanceTravelled += speed * dt * speedMultiplier;
        const VertexPath& path = currentPath->GetPath();
        glm::vec3 point(0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        path.GetPoseAtDistance(distanceTravelled, EndOfPathInstruction::Stop, pathCursor, point,
                               rotation);
        GetTransform().SetPosition(point);
        GetTransform().SetRotation(rotation);
        if (distanceTravelled >= path.GetLength()) {
            PathEndReached();
        }
    }

    if (isJumping && finalDestination != nullptr) {
        const glm::vec3 position = GetTransform().GetPosition();
        const glm::vec3 target = DestinationPosition();
        // Steering is level only; height belongs to gravity and the jump impulse.
        const glm::vec3 toward{target.x - position.x, 0.0f, target.z - position.z};
        const float distance = glm::length(toward);
        const float step = dt * JumpSteerSpeed;
        if (distance > 0.0f) {
            // A frame of 0.02 s allows a step of 0.05: 1 unit away, the droplet moves 0.05, and
            // 0.03 away it moves just the 0.03, so it cannot swing past the target.
            const glm::vec3 move = distance <= step ? toward : toward * (step / distance);
            GetTransform().SetPosition(position + move);
        }
    }

    // The same for the bonus icon, which only this droplet shows and hides.
    if (speedBonusIcon != nullptr && GameplayManager::Instance != nullptr) {
        const bool isBonusRunning = GameplayManager::Instance->speedBonusTimeRemaining > 0.0f;
        if ((!hasCheckedLooks || isBonusRunning != wasBonusRunning) &&
            speedBonusIcon->IsActiveSelf() != isBonusRunning) {
            speedBonusIcon->SetActive(isBonusRunning);
        }
        wasBonusRunning = isBonusRunning;
    }
    hasCheckedLooks = true;
}

glm::vec3 WaterDroplet::DestinationPosition() {
    const Transform* parent = finalDestination->GetParent();
    if (parent == nullptr) {
        return finalDestination->GetPosition();
    }
    // The same parent matrix (a version names one matrix) and the same local position, bit for
    // bit: the same position again.
    KeptDestination& kept = keptDestination;
    const std::uint64_t version = parent->CurrentWorldVersion();
    const glm::vec3& local = finalDestination->localPosition;
    // Version 0 is refused, so the empty record cannot match. Comparing bits can miss an equal
    // value, such as 0 and -0, which costs a fresh reading but gives no wrong answer.
    if (version != 0 && version == kept.parentVersion && kept.of == finalDestination &&
        kept.parent == parent && std::memcmp(&local, &kept.local, sizeof local) == 0) {
        return kept.world;
    }
    const glm::vec3 world = finalDestination->GetPosition();
    // Reading the position made the parent's matrix current, so its version names it now.
    kept = {finalDestination, parent, parent->CurrentWorldVersion(), local, world};
    return world;
}

void WaterDroplet::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.GetGameObject().tag;
    if (tag == "JumpAnimTrigger") {
        if (anim != nullptr) {
            anim->SetTrigger("midJump");
        }
        return;
    }
    // Once despawned, the droplet may still be reported touching the water; without the active
    // test it would pay twice.
    if (tag != "Water" || !IsActiveAndEnabled()) {
        return;
    }
    isJumping = false;
    if (GameplayManager::Instance != nullptr) {
        // This can complete the stage and so flag this very droplet; the despawn below comes
        // before its shrink would start, and OnEnable clears the flag.
        GameplayManager::Instance->WaterAdded(isChubby);
    }
    AudioManager::Get().PlaySoundGroup("Splash");
    if (ObjectPool::Get().HasTemplate("DropletSplash")) {
        const glm::vec3 at =
            spawnSpash != nullptr ? spawnSpash->GetPosition() : GetTransform().GetPosition();
        ObjectPool::Get().Spawn("DropletSplash", at, NoRotation);
    }
    ReturnIcons();
    // Pairs with AddGrassActor in StartNewPath.
    if (GrassPhysics* grass = ActiveStageGrass()) {
        grass->RemoveGrassActor(grassActor);
    }
    ObjectPool::Get().Despawn(GetGameObject());
}

void WaterDroplet::OnTriggerExit(Collider& other) {
    if (other.GetGameObject().tag == "JumpAnimTrigger" && anim != nullptr) {
        anim->SetTrigger("run");
    }
}
