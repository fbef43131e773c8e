// Physics just large enough for the game: rigid bodies under gravity or kinematic, an optional
// ground plane, trigger volumes with enter/exit callbacks, and ray tests for taps.
//
// Step runs whole fixed steps of scaled time. Each step integrates the non-kinematic bodies
// (semi-implicit Euler), then tests every collider that has a rigid body (on its object or an
// ancestor, kinematic or not) against every trigger collider, and calls OnTriggerEnter /
// OnTriggerExit on the components of both objects: the body's object gets the trigger collider as
// `other`, the trigger's object gets the body's collider. Enter comes once per pair, until exit.
// Colliders of the same body are never paired. Events come in the order of the body colliders,
// then of the triggers, each in the order they joined the world. A body collider is only tested
// against the triggers whose bounds it touches or that it is paired with (their bounds compared
// one by one when there are a few, looked up in a grid over x and z when there are many); keep
// moving bodies' colliders non-triggers all the same.
//
// A collider or body that is disabled (returned to the pool, hidden, destroyed) leaves the world at
// once, even inside a trigger callback: its pairs are dropped with no exit on either side, and
// when it is enabled again it starts with no pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // The engine's world; throws std::logic_error when none is set.
    static PhysicsWorld& Get();
    // The world bodies and colliders join when enabled; null when none (they then join nothing).
    static PhysicsWorld* GetCurrent();
    static void SetCurrent(PhysicsWorld* world);

    float gravity = -9.81f;  // along y
    float fixedStep = 0.02f;
    // A falling body rests on the ground: its lowest collider point (its position when it has no
    // collider) does not go below groundHeight.
    float groundHeight = 0.0f;
    bool hasGround = false;
    // Steps beyond this in one frame are dropped, so a long stall does not snowball.
    int maxStepsPerFrame = 8;
    // Off, every body collider is tested against every trigger: the same events, only slower.
    bool useBroadPhase = true;

    // Accumulates scaled time and runs the whole fixed steps it holds (none while time scale is 0).
    void Step(float scaledDt);
    // One fixed step now.
    void StepOnce();
    long GetStepCount() const { return stepCount; }

    // The nearest enabled collider the ray enters within maxDistance (the direction need not be a
    // unit vector). A ray starting inside a collider hits it at distance 0.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers = true) const;

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    // Called by the components when they are enabled and disabled.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);

private:
    struct Pair {
        std::uint32_t triggerId = 0;
        std::uint32_t seenStep = 0;
        // Where the trigger was found among triggerSlots when last looked for: the same place
        // while no trigger joins or leaves, so that a step mostly looks there and finds it.
        mutable std::uint32_t placeHint = 0;
    };
    struct ColliderSlot {
        Collider* collider = nullptr;  // null once it left
        Rigidbody* body = nullptr;     // attached body, found when either of them is enabled
        std::uint32_t id = 0;          // unique per registration
        Collider::WorldShape shape;
        // The collider's kind of shape that `shape` was worked out as, so that the pair tests read
        // the slot and not the collider again.
        ColliderShape kind = ColliderShape::Sphere;
        glm::vec3 boundsMin{0.0f};  // world box around the shape, for a quick rejection
        glm::vec3 boundsMax{0.0f};
        std::uint32_t shapeSerial = 0;  // the collider's shape serial that shape and bounds are of
        bool hasShape = false;
        std::vector<Pair> pairs;  // triggers this body collider is inside
    };
    struct BodySlot {
        Rigidbody* body = nullptr;
    };

    void Integrate(float dt);
    void DetectTriggers();
    // Files the triggers of this step by the grid cells their bounds cover (in x and z).
    void BuildTriggerGrid();
    // Sets the bits of nearMask for the places in triggerSlots of the triggers that a body collider
    // may overlap or still holds a pair with: every other trigger would leave it unchanged.
    void GatherCandidates(const ColliderSlot& bodySlot);
    // With a few triggers, one bit per place in triggerSlots: the triggers whose bounds the body
    // collider's touch, and the ones it holds a pair with.
    std::uint64_t NearTriggers(const ColliderSlot& bodySlot) const;
    std::uint64_t PairedTriggers(const ColliderSlot& bodySlot) const;
    // The place in triggerSlots of the pair's trigger; triggerIds.size() when it is not among
    // them.
    std::size_t PlaceOfTrigger(const Pair& pair) const;
    // Tests one body collider against one trigger and sends enter or exit when that changed;
    // false when the body collider left the world meanwhile.
    bool TestPair(std::uint32_t bodyIndex, std::uint32_t triggerIndex);
    int GridCell(float value, int axis) const;
    // Calls visit with the mask of every grid cell the collider's bounds cover in x and z.
    template <typename Visit>
    void ForEachCell(const ColliderSlot& slot, Visit visit);
    void CompactSlots();
    // Points a collider slot at a body (or none), keeping the bodies' link counts.
    static void LinkBody(ColliderSlot& slot, Rigidbody* body);
    // How far the body's lowest collider point lies below its position.
    float LowestPointOffset(const Rigidbody& body) const;
    // Calls the hook on the collider's object, and on its body's object when that is another one.
    static void Notify(Collider& receiver, Rigidbody* receiverBody, Collider& other, bool isEnter);

    std::vector<BodySlot> bodies;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> triggerSlots;  // scratch: indices of trigger colliders
    std::vector<std::uint32_t> bodySlots;     // scratch: indices of body colliders
    // The trigger grid of this step, in x and z: cell c holds the places in triggerSlots whose
    // bits are set in cellMasks[c * maskWords .. (c + 1) * maskWords).
    int gridCells = 1;  // per axis
    float gridOrigin[2] = {0.0f, 0.0f};
    float gridScale[2] = {0.0f, 0.0f};  // cells per unit
    struct Bounds {
        glm::vec3 min;
        glm::vec3 max;
    };
    static constexpr std::size_t FewTriggers = 64;
    // Up to this many collider slots, a body joining or leaving looks at every slot rather than
    // at every component under its object.
    static constexpr std::size_t SmallWorld = 64;
    std::vector<Bounds> triggerBounds;  // of triggerSlots, in the same order
    // The same bounds four triggers to a group, each side of each axis in a row of its own, so
    // that a body collider is tested against four at once; the places past the last trigger hold
    // not-a-number, which no comparison passes.
    struct BoundsLanes {
        float low[3][4];
        float high[3][4];
    };
    std::vector<BoundsLanes> triggerLanes;
    bool hasTriggerBox = false;  // every trigger lies in this box, or there is none
    glm::vec3 triggerBoxMin{0.0f};
    glm::vec3 triggerBoxMax{0.0f};
    std::vector<std::uint32_t> triggerIds;  // of triggerSlots, in the same order: ascending
    // What the grid above was built from: it holds while the same triggers keep their bounds.
    std::vector<std::uint32_t> gridTriggerIds;
    bool hasGrid = false;
    bool gridUsesBroadPhase = true;
    std::size_t maskWords = 0;
    std::vector<std::uint64_t> cellMasks;
    std::vector<std::uint64_t> nearMask;      // scratch for GatherCandidates
    std::vector<Collider*> subtreeColliders;  // scratch for Register(Rigidbody&)
    std::uint32_t lastColliderId = 0;
    std::uint32_t stepStamp = 0;
    long stepCount = 0;
    float accumulator = 0.0f;
    int stepDepth = 0;
    std::size_t freedSlots = 0;  // slots emptied since the last sweep
};
