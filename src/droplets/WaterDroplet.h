// The little character that carries the water: taken from the pool at the start of a path, it runs
// along it, jumps off the end toward the water, and on landing adds its water and income, splashes
// and goes back to the pool. When the stage completes it shrinks away wherever it is.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/path/VertexPath.h"
#include "platform/render/Material.h"
#include "upgrades/UpgradeType.h"

class Animator;
class Collider;
class GameObject;
class GrassActor;
class MeshRenderer;
class ParticleSystem;
class PathCreator;
class Rigidbody;
class Transform;

class WaterDroplet : public Component {
public:
    // What every frame's Update reads comes first, together in one cache line of its own: with
    // thousands out, each droplet's update then touches that line and the component's first.
    alignas(64) PathCreator* currentPath = nullptr;  // none while jumping
    float speed = 0.0f;
    float distanceTravelled = 0.0f;
    float speedMultiplier = 1.0f;
    bool isJumping = false;
    bool isStageCompleted = false;
    bool hasPopped = false;
    Transform* finalDestination = nullptr;
    ParticleSystem* speedLines = nullptr;
    GameObject* speedBonusIcon = nullptr;

private:
    VertexPath::Cursor pathCursor;  // where on its path it was last placed
    // What the speed lines and the bonus icon showed at the last update; until the first update of
    // a life they are looked at whatever these say.
    bool hasCheckedLooks = false;
    bool wasBoosted = false;
    bool wasBonusRunning = false;

public:
    Rigidbody* rgbd = nullptr;
    bool isChubby = false;
    Animator* anim = nullptr;
    GameObject* meshBoy = nullptr;
    Transform* spawnSpash = nullptr;
    MeshRenderer* skinnedMeshRenderer = nullptr;
    GameObject* sunglasses = nullptr;
    GameObject* shoes = nullptr;
    GameObject* backpack = nullptr;
    bool hasBacklfip = false;
    bool hasFrontflip = false;
    bool hasSpin = false;
    // The level-up icons riding on this droplet, as handles: each goes back to the pool on landing.
    std::vector<ObjectHandle> icons;
    GrassActor* grassActor = nullptr;

    static constexpr float JumpImpulse = 10.0f;
    static constexpr float JumpSteerSpeed = 2.5f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Puts the droplet on a path; with materials given, its body wears the first two.
    void StartNewPath(PathCreator* newPath, float newSpeed, Transform* newDestination,
                      const std::vector<Material>* newDropletMat);
    void DoubleSpeedChanged(float newSpeedMultiplier);
    void StageCompleted();
    void UpgradePurchased(UpgradeType upgradeType, int newLevel, float newValue);
    void PathEndReached();
    // One of the unlocked jump animations; plain jumps are drawn twice, so the unlocked ones come
    // more often.
    static int GetRandomAnimation(int numAnims, const std::vector<int>& listy);
    void OnPathChanged();

private:
    void ReturnIcons();
    void JoinPath(PathCreator* path);
    void LeavePath();
    // finalDestination's world position, as GetPosition gives it.
    glm::vec3 DestinationPosition();

    glm::vec3 restScale{1.0f};          // the template's scale, given back after a vanishing
    PathCreator* joinedPath = nullptr;  // the path whose changes it listens to
    // The destination's position as last worked out, with what it came from: its parent's kept
    // world matrix (by version) and its own local position. A jump reads it every frame.
    struct KeptDestination {
        const Transform* of = nullptr;
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        glm::vec3 local{0.0f};
        glm::vec3 world{0.0f};
    };
    KeptDestination keptDestination;
};
