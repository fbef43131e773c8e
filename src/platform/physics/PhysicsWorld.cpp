#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefetch.h"

namespace {

PhysicsWorld* current = nullptr;

// The bodies and colliders of a crowd lie all over the heap: a step asks for the ones this many
// slots ahead (and, half as far ahead, for what it finds through them), so that their fetches
// overlap instead of each slot waiting for its own.
constexpr std::size_t SlotsAhead = 16;
// A world with fewer slots stays in the cache from one step to the next: nothing is asked for.
constexpr std::size_t CrowdSlots = 512;

// A component's first line, and every line from the one that holds `first` to the one that
// holds `last`.
template <class T, class First, class Last>
void PrefetchLines(const T* component, const First* first, const Last* last) {
    Prefetch(component);
    const char* const end = reinterpret_cast<const char*>(last);
    for (const char* line = reinterpret_cast<const char*>(first); line <= end; line += 64) {
        Prefetch(line);
    }
}

using Shape = Collider::WorldShape;

bool SphereSphere(const Shape& a, const Shape& b) {
    const glm::vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

[[gnu::always_inline]] inline bool SphereBox(const Shape& sphere, const Shape& box) {
    const glm::vec3 local = glm::conjugate(box.rotation) * (sphere.center - box.center);
    const glm::vec3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 d = local - nearest;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
bool BoxBox(const Shape& a, const Shape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    glm::mat3 r;
    glm::mat3 absR;
    constexpr float kParallel = 1e-6f;  // keeps near-parallel edges from making a zero axis pass
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 t(glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2]));
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rA = ea[i];
        const float rB = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > rA + rB) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float rA = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rB = eb[j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > rA + rB) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float rA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(proj) > rA + rB) {
                return false;
            }
        }
    }
    return true;
}

[[gnu::always_inline]] inline bool Overlaps(ColliderShape kindA, const Shape& a,
                                            ColliderShape kindB, const Shape& b) {
    if (kindA == ColliderShape::Sphere) {
        return kindB == ColliderShape::Sphere ? SphereSphere(a, b) : SphereBox(a, b);
    }
    return kindB == ColliderShape::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

// Distance along the unit direction at which the ray enters the shape; 0 when it starts inside.
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const Shape& s, float& distance) {
    const glm::vec3 m = origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) {
        distance = 0.0f;
        return true;
    }
    const float b = glm::dot(m, dir);
    if (b > 0.0f) {
        return false;
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    distance = -b - std::sqrt(discriminant);
    return true;
}

bool RayBox(const glm::vec3& origin, const glm::vec3& dir, const Shape& box, float& distance) {
    const glm::quat toLocal = glm::conjugate(box.rotation);
    const glm::vec3 o = toLocal * (origin - box.center);
    const glm::vec3 d = toLocal * dir;
    float tMin = 0.0f;
    float tMax = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float h = box.halfExtents[axis];
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -h || o[axis] > h) {
                return false;
            }
            continue;
        }
        float t1 = (-h - o[axis]) / d[axis];
        float t2 = (h - o[axis]) / d[axis];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    distance = tMin;
    return true;
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
    for (ColliderSlot& slot : colliders) {
        if (slot.collider != nullptr) {
            slot.collider->world = nullptr;
            slot.collider->slot = -1;
        }
    }
    for (BodySlot& slot : bodies) {
        if (slot.body != nullptr) {
            slot.body->world = nullptr;
            slot.body->slot = -1;
        }
    }
    if (current == this) {
        current = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    if (current == nullptr) {
        throw std::logic_error("PhysicsWorld used before the engine made one");
    }
    return *current;
}

PhysicsWorld* PhysicsWorld::GetCurrent() {
    return current;
}

void PhysicsWorld::SetCurrent(PhysicsWorld* world) {
    current = world;
}

void PhysicsWorld::Step(float scaledDt) {
    if (!(scaledDt > 0.0f) || !(fixedStep > 0.0f)) {
        return;
    }
    accumulator += scaledDt;
    // A little slack, so that frames summing to exactly one step in decimal still make one.
    const float slack = fixedStep * 1e-4f;
    int steps = 0;
    while (accumulator + slack >= fixedStep) {
        if (steps >= maxStepsPerFrame) {
            accumulator = std::fmod(accumulator, fixedStep);
            break;
        }
        accumulator -= fixedStep;
        StepOnce();
        ++steps;
    }
    accumulator = std::max(accumulator, 0.0f);
}

void PhysicsWorld::StepOnce() {
    if (stepDepth == 0) {
        CompactSlots();
    }
    ++stepDepth;
    ++stepStamp;
    ++stepCount;
    Integrate(fixedStep);
    DetectTriggers();
    --stepDepth;
}

void PhysicsWorld::Integrate(float dt) {
    const bool isCrowd = bodies.size() >= CrowdSlots;
    const auto askAhead = [this](std::size_t i) {
        if (i + SlotsAhead < bodies.size() && bodies[i + SlotsAhead].body != nullptr) {
            Prefetch(&bodies[i + SlotsAhead].body->isKinematic);
        }
        if (i + SlotsAhead / 2 < bodies.size() && bodies[i + SlotsAhead / 2].body != nullptr) {
            const Rigidbody* ahead = bodies[i + SlotsAhead / 2].body;
            if (!ahead->isKinematic) {
                Prefetch(&ahead->GetGameObject().transform);
            }
        }
    };
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (isCrowd) {
            askAhead(i);
        }
        Rigidbody* body = bodies[i].body;
        if (body == nullptr) {
            continue;
        }
        if (body->isKinematic) {
            // Only what is set is cleared: a crowd of running droplets is not written to.
            if (body->hasPending) {
                body->pendingForce = glm::vec3(0.0f);
                body->pendingVelocityChange = glm::vec3(0.0f);
                body->hasPending = false;
            }
            if (body->isGrounded) {
                body->isGrounded = false;
            }
            continue;
        }
        // Semi-implicit Euler: the new velocity moves the body.
        body->velocity += body->pendingVelocityChange + body->pendingForce * dt;
        body->pendingForce = glm::vec3(0.0f);
        body->pendingVelocityChange = glm::vec3(0.0f);
        body->hasPending = false;
        if (body->useGravity) {
            body->velocity.y += gravity * dt;
        }
        Transform& transform = body->GetTransform();
        glm::vec3 position = transform.GetPosition();
        const float below = hasGround ? LowestPointOffset(*body) : 0.0f;
        position += body->velocity * dt;
        body->isGrounded = false;
        if (hasGround && position.y - below < groundHeight) {
            position.y = groundHeight + below;
            body->velocity.y = std::max(body->velocity.y, 0.0f);
            body->isGrounded = true;
        }
        transform.SetPosition(position);
    }
}

float PhysicsWorld::LowestPointOffset(const Rigidbody& body) const {
    const float pivot = body.GetTransform().GetPosition().y;
    float lowest = pivot;
    for (const auto& component : body.GetGameObject().GetComponents()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider == nullptr || collider->world != this) {
            continue;
        }
        const Shape shape = collider->GetWorldShape();
        float extent = shape.radius;
        if (collider->shape == ColliderShape::Box) {
            const glm::mat3 axes = glm::mat3_cast(shape.rotation);
            extent = std::abs(axes[0].y) * shape.halfExtents.x +
                     std::abs(axes[1].y) * shape.halfExtents.y +
                     std::abs(axes[2].y) * shape.halfExtents.z;
        }
        lowest = std::min(lowest, shape.center.y - extent);
    }
    return pivot - lowest;
}

void PhysicsWorld::DetectTriggers() {
    // With no body collider in the world there is nothing to test and no pair to keep: the
    // triggers' shapes are not even read (the next step that has a body reads them afresh).
    const auto isBodySlot = [this](const ColliderSlot& slot) {
        return slot.collider != nullptr && slot.body != nullptr && slot.body->world == this;
    };
    // Looked for from the end: bodies mostly join after the stage's triggers.
    if (std::none_of(colliders.rbegin(), colliders.rend(), isBodySlot)) {
        return;
    }
    triggerSlots.clear();
    bodySlots.clear();
    triggerIds.clear();
    bool isGridCurrent = hasGrid && gridUsesBroadPhase == useBroadPhase;
    // What a slot's shape is worked out from: the collider up to its kept shape, its body's link
    // to the world, and its object's transform.
    const bool isCrowd = colliders.size() >= CrowdSlots;
    const auto askAhead = [this](std::size_t i) {
        if (i + SlotsAhead < colliders.size() && colliders[i + SlotsAhead].collider != nullptr) {
            const ColliderSlot& ahead = colliders[i + SlotsAhead];
            PrefetchLines(ahead.collider, &ahead.collider->isTrigger,
                          &ahead.collider->shapeCache.world.radius);
            if (ahead.body != nullptr) {
                Prefetch(&ahead.body->world);  // in the line of isKinematic
            }
        }
        if (i + SlotsAhead / 2 < colliders.size() &&
            colliders[i + SlotsAhead / 2].collider != nullptr) {
            Prefetch(&colliders[i + SlotsAhead / 2].collider->GetGameObject().transform);
        }
    };
    // Nothing moves in this loop, so a parent whose chain was found current stays so for the
    // siblings after it: the still triggers mostly share one.
    const Transform* currentParent = nullptr;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (isCrowd) {
            askAhead(i);
        }
        ColliderSlot& slot = colliders[i];
        const Collider* collider = slot.collider;
        if (collider == nullptr) {
            continue;
        }
        const bool isBody = slot.body != nullptr && slot.body->world == this;
        if (!collider->isTrigger && !isBody) {
            continue;
        }
        // The shape is read once a step; its bounds are worked out again only when it changed.
        const Shape& shape = collider->UpdateWorldShape(&currentParent);
        if (!slot.hasShape || slot.shapeSerial != collider->shapeCache.serial) {
            slot.hasShape = true;
            slot.shapeSerial = collider->shapeCache.serial;
            slot.shape = shape;
            slot.kind = collider->shape;
            glm::vec3 reach(shape.radius);
            if (collider->shape == ColliderShape::Box) {
                const glm::mat3 axes = glm::mat3_cast(shape.rotation);
                reach = glm::abs(axes[0]) * shape.halfExtents.x +
                        glm::abs(axes[1]) * shape.halfExtents.y +
                        glm::abs(axes[2]) * shape.halfExtents.z;
            }
            slot.boundsMin = shape.center - reach;
            slot.boundsMax = shape.center + reach;
            isGridCurrent = isGridCurrent && !collider->isTrigger;
        }
        if (collider->isTrigger) {
            // The same triggers, in the same order, as the grid was built from so far.
            const std::size_t place = triggerIds.size();
            isGridCurrent =
                isGridCurrent && place < gridTriggerIds.size() && gridTriggerIds[place] == slot.id;
            triggerSlots.push_back(static_cast<std::uint32_t>(i));
            triggerIds.push_back(slot.id);
        }
        if (isBody) {
            bodySlots.push_back(static_cast<std::uint32_t>(i));
        }
    }

    // The grid and the triggers' bounds depend only on those bounds: with the same triggers, each
    // still with the shape it had, the last ones hold.
    if (!isGridCurrent || triggerIds.size() != gridTriggerIds.size()) {
        BuildTriggerGrid();
    }
    // A few triggers fit in one word of candidates, worked out here for each body collider
    // rather than gathered into the mask.
    const bool isFew = useBroadPhase && triggerBounds.size() <= FewTriggers;
    // Callbacks may enable colliders (the slot array grows) or disable them (slots empty): slots
    // are always re-read by index, and the ones that joined wait for the next step. A trigger that
    // is neither near a body collider nor paired with it would change nothing, so only the
    // candidates are visited, in the same order as all of them would be.
    const bool isBodyCrowd = bodySlots.size() >= CrowdSlots;
    for (std::size_t b = 0; b < bodySlots.size(); ++b) {
        // The pairs a body collider keeps lie apart from its slot.
        if (isBodyCrowd && b + SlotsAhead < bodySlots.size()) {
            const ColliderSlot& ahead = colliders[bodySlots[b + SlotsAhead]];
            if (!ahead.pairs.empty()) {
                Prefetch(ahead.pairs.data());
            }
        }
        const std::uint32_t bodyIndex = bodySlots[b];
        const ColliderSlot& candidate = colliders[bodyIndex];
        if (candidate.collider == nullptr) {
            continue;
        }
        // Outside the box around every trigger and inside none: nothing can change.
        const bool isInBox =
            !hasTriggerBox ||
            (candidate.boundsMin.x <= triggerBoxMax.x && candidate.boundsMax.x >= triggerBoxMin.x &&
             candidate.boundsMin.y <= triggerBoxMax.y && candidate.boundsMax.y >= triggerBoxMin.y &&
             candidate.boundsMin.z <= triggerBoxMax.z && candidate.boundsMax.z >= triggerBoxMin.z);
        if (candidate.pairs.empty() && !isInBox) {
            continue;
        }
        bool isGone = false;
        if (isFew) {
            std::uint64_t near =
                (isInBox ? NearTriggers(candidate) : 0) | PairedTriggers(candidate);
            for (; near != 0 && !isGone; near &= near - 1) {
                isGone = !TestPair(bodyIndex,
                                   triggerSlots[static_cast<std::size_t>(std::countr_zero(near))]);
            }
        } else {
            GatherCandidates(candidate);
        }
        for (std::size_t word = 0; word < maskWords && !isGone && !isFew; ++word) {
            for (std::uint64_t near = nearMask[word]; near != 0 && !isGone; near &= near - 1) {
                const std::size_t place =
                    word * 64 + static_cast<std::size_t>(std::countr_zero(near));
                isGone = !TestPair(bodyIndex, triggerSlots[place]);
            }
        }
        // Pairs with triggers that have left the world end silently.
        ColliderSlot& bodySlot = colliders[bodyIndex];
        if (bodySlot.collider != nullptr && !bodySlot.pairs.empty()) {
            std::erase_if(bodySlot.pairs,
                          [this](const Pair& p) { return p.seenStep != stepStamp; });
        }
    }
}

[[gnu::always_inline]] inline bool PhysicsWorld::TestPair(std::uint32_t bodyIndex,
                                                          std::uint32_t triggerIndex) {
    ColliderSlot* bodySlot = &colliders[bodyIndex];
    if (bodySlot->collider == nullptr) {
        return false;
    }
    const ColliderSlot& triggerSlot = colliders[triggerIndex];
    if (triggerSlot.collider == nullptr || bodyIndex == triggerIndex ||
        triggerSlot.body == bodySlot->body) {
        return true;
    }
    const bool isNear = bodySlot->boundsMin.x <= triggerSlot.boundsMax.x &&
                        bodySlot->boundsMax.x >= triggerSlot.boundsMin.x &&
                        bodySlot->boundsMin.y <= triggerSlot.boundsMax.y &&
                        bodySlot->boundsMax.y >= triggerSlot.boundsMin.y &&
                        bodySlot->boundsMin.z <= triggerSlot.boundsMax.z &&
                        bodySlot->boundsMax.z >= triggerSlot.boundsMin.z;
    const bool isOverlapping =
        isNear && Overlaps(bodySlot->kind, bodySlot->shape, triggerSlot.kind, triggerSlot.shape);
    const std::uint32_t triggerId = triggerSlot.id;
    auto pair = std::find_if(bodySlot->pairs.begin(), bodySlot->pairs.end(),
                             [triggerId](const Pair& p) { return p.triggerId == triggerId; });
    const bool wasInside = pair != bodySlot->pairs.end();
    if (isOverlapping == wasInside) {
        if (wasInside) {
            pair->seenStep = stepStamp;
        }
        return true;
    }
    if (isOverlapping) {
        bodySlot->pairs.push_back({triggerId, stepStamp});
    } else {
        bodySlot->pairs.erase(pair);
    }
    Collider& bodyCollider = *bodySlot->collider;
    Rigidbody* body = bodySlot->body;
    Collider& triggerCollider = *triggerSlot.collider;
    Rigidbody* triggerBody = triggerSlot.body;
    // Both sides hear of it, even when the first one's handler disables its own side (a
    // droplet returning to the pool on entering the water): the other side still saw it.
    Notify(bodyCollider, body, triggerCollider, isOverlapping);
    if (colliders[triggerIndex].collider == &triggerCollider) {
        Notify(triggerCollider, triggerBody, bodyCollider, isOverlapping);
    }
    return true;
}

int PhysicsWorld::GridCell(float value, int axis) const {
    // Clamped, so that anything outside the grid (even not a number) lands in a cell at its
    // edge: a superset of candidates is harmless, the exact overlap test follows.
    const float cell = (value - gridOrigin[axis]) * gridScale[axis];
    if (!(cell > 0.0f)) {
        return 0;
    }
    if (cell >= static_cast<float>(gridCells)) {
        return gridCells - 1;
    }
    return static_cast<int>(cell);
}

template <typename Visit>
void PhysicsWorld::ForEachCell(const ColliderSlot& slot, Visit visit) {
    const int x0 = GridCell(slot.boundsMin.x, 0);
    const int x1 = GridCell(slot.boundsMax.x, 0);
    const int z0 = GridCell(slot.boundsMin.z, 1);
    const int z1 = GridCell(slot.boundsMax.z, 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            visit(&cellMasks[(static_cast<std::size_t>(z) * gridCells + x) * maskWords]);
        }
    }
}

void PhysicsWorld::BuildTriggerGrid() {
    const std::size_t count = triggerSlots.size();
    hasGrid = true;
    gridUsesBroadPhase = useBroadPhase;
    gridTriggerIds = triggerIds;
    gridCells = 1;
    gridOrigin[0] = gridOrigin[1] = 0.0f;
    gridScale[0] = gridScale[1] = 0.0f;
    // The box around every trigger's bounds: a body collider outside it is near none of them.
    // Without the broad phase, or with a bound that is not finite, there is no such box.
    hasTriggerBox = useBroadPhase;
    triggerBoxMin = glm::vec3(INFINITY);
    triggerBoxMax = glm::vec3(-INFINITY);
    triggerBounds.clear();
    triggerLanes.assign((count + 3) / 4, BoundsLanes{});
    for (BoundsLanes& lanes : triggerLanes) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int lane = 0; lane < 4; ++lane) {
                lanes.low[axis][lane] = std::numeric_limits<float>::quiet_NaN();
                lanes.high[axis][lane] = std::numeric_limits<float>::quiet_NaN();
            }
        }
    }
    for (const std::uint32_t index : triggerSlots) {
        const ColliderSlot& slot = colliders[index];
        BoundsLanes& lanes = triggerLanes[triggerBounds.size() / 4];
        for (int axis = 0; axis < 3; ++axis) {
            lanes.low[axis][triggerBounds.size() % 4] = slot.boundsMin[axis];
            lanes.high[axis][triggerBounds.size() % 4] = slot.boundsMax[axis];
        }
        triggerBounds.push_back({slot.boundsMin, slot.boundsMax});
        for (int axis = 0; axis < 3; ++axis) {
            hasTriggerBox = hasTriggerBox && std::isfinite(slot.boundsMin[axis]) &&
                            std::isfinite(slot.boundsMax[axis]);
        }
        triggerBoxMin = glm::min(triggerBoxMin, slot.boundsMin);
        triggerBoxMax = glm::max(triggerBoxMax, slot.boundsMax);
    }
    // A few triggers are tested one by one (it costs less than any lookup); more go in a grid.
    if (hasTriggerBox && count > FewTriggers) {
        // About one cell per trigger in x and z, over the box.
        gridCells = std::min(16, static_cast<int>(std::ceil(std::sqrt(count))));
        for (int axis = 0; axis < 2; ++axis) {
            const int coordinate = axis == 0 ? 0 : 2;
            const float width = triggerBoxMax[coordinate] - triggerBoxMin[coordinate];
            if (width > 0.0f && std::isfinite(width)) {
                gridOrigin[axis] = triggerBoxMin[coordinate];
                gridScale[axis] = static_cast<float>(gridCells) / width;
            }
        }
    }
    maskWords = (count + 63) / 64;
    nearMask.assign(maskWords, 0);
    if (count <= FewTriggers) {
        return;
    }
    cellMasks.assign(static_cast<std::size_t>(gridCells) * gridCells * maskWords, 0);
    for (std::size_t place = 0; place < count; ++place) {
        ForEachCell(colliders[triggerSlots[place]], [place](std::uint64_t* cell) {
            cell[place / 64] |= std::uint64_t{1} << (place % 64);
        });
    }
}

void PhysicsWorld::GatherCandidates(const ColliderSlot& bodySlot) {
    const auto clearMask = [this] {
        for (std::uint64_t& word : nearMask) {
            word = 0;
        }
    };
    if (!useBroadPhase) {  // every trigger
        clearMask();
        for (std::size_t place = 0; place < triggerSlots.size(); ++place) {
            nearMask[place / 64] |= std::uint64_t{1} << (place % 64);
        }
        return;
    }
    const bool isInBox =
        !hasTriggerBox ||
        (bodySlot.boundsMin.x <= triggerBoxMax.x && bodySlot.boundsMax.x >= triggerBoxMin.x &&
         bodySlot.boundsMin.y <= triggerBoxMax.y && bodySlot.boundsMax.y >= triggerBoxMin.y &&
         bodySlot.boundsMin.z <= triggerBoxMax.z && bodySlot.boundsMax.z >= triggerBoxMin.z);
    if (isInBox && triggerBounds.size() <= FewTriggers) {
        nearMask[0] = NearTriggers(bodySlot);  // the only word: a few triggers fit in one
    } else if (isInBox) {
        clearMask();
        ForEachCell(bodySlot, [this](const std::uint64_t* cell) {
            for (std::size_t word = 0; word < maskWords; ++word) {
                nearMask[word] |= cell[word];
            }
        });
    } else {
        clearMask();
    }
    // Pairs with triggers that are no longer near end with an exit.
    for (const Pair& pair : bodySlot.pairs) {
        const std::size_t place = PlaceOfTrigger(pair);
        if (place < triggerIds.size()) {
            nearMask[place / 64] |= std::uint64_t{1} << (place % 64);
        }
    }
}

[[gnu::always_inline]] inline std::uint64_t PhysicsWorld::NearTriggers(
    const ColliderSlot& bodySlot) const {
    // The same test of the bounds as the pair's own: exactly the triggers near it. Ordered
    // comparisons, four at a time where the processor has them, answer as the scalar ones do,
    // not-a-number included.
    const glm::vec3 low = bodySlot.boundsMin;
    const glm::vec3 high = bodySlot.boundsMax;
    std::uint64_t near = 0;
#if defined(__SSE2__)
    const __m128 lowX = _mm_set1_ps(low.x);
    const __m128 lowY = _mm_set1_ps(low.y);
    const __m128 lowZ = _mm_set1_ps(low.z);
    const __m128 highX = _mm_set1_ps(high.x);
    const __m128 highY = _mm_set1_ps(high.y);
    const __m128 highZ = _mm_set1_ps(high.z);
    unsigned shift = 0;
    for (const BoundsLanes& t : triggerLanes) {
        const __m128 x = _mm_and_ps(_mm_cmple_ps(lowX, _mm_loadu_ps(t.high[0])),
                                    _mm_cmpge_ps(highX, _mm_loadu_ps(t.low[0])));
        const __m128 y = _mm_and_ps(_mm_cmple_ps(lowY, _mm_loadu_ps(t.high[1])),
                                    _mm_cmpge_ps(highY, _mm_loadu_ps(t.low[1])));
        const __m128 z = _mm_and_ps(_mm_cmple_ps(lowZ, _mm_loadu_ps(t.high[2])),
                                    _mm_cmpge_ps(highZ, _mm_loadu_ps(t.low[2])));
        near |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_and_ps(_mm_and_ps(x, y), z)))
                << shift;
        shift += 4;
    }
#else
    std::uint64_t bit = 1;
    for (const Bounds& t : triggerBounds) {
        if (low.x <= t.max.x && high.x >= t.min.x && low.z <= t.max.z && high.z >= t.min.z &&
            low.y <= t.max.y && high.y >= t.min.y) {
            near |= bit;
        }
        bit <<= 1;
    }
#endif
    return near;
}

[[gnu::always_inline]] inline std::uint64_t PhysicsWorld::PairedTriggers(
    const ColliderSlot& bodySlot) const {
    std::uint64_t paired = 0;
    for (const Pair& pair : bodySlot.pairs) {
        const std::size_t place = PlaceOfTrigger(pair);
        if (place < triggerIds.size()) {
            paired |= std::uint64_t{1} << place;
        }
    }
    return paired;
}

[[gnu::always_inline]] inline std::size_t PhysicsWorld::PlaceOfTrigger(const Pair& pair) const {
    // Each id is at one place at most: where it was last time, when it is there still.
    if (pair.placeHint < triggerIds.size() && triggerIds[pair.placeHint] == pair.triggerId) {
        return pair.placeHint;
    }
    // Ids grow with the slots, so a trigger's place is found by its id.
    const auto found = std::lower_bound(triggerIds.begin(), triggerIds.end(), pair.triggerId);
    if (found == triggerIds.end() || *found != pair.triggerId) {
        return triggerIds.size();
    }
    pair.placeHint = static_cast<std::uint32_t>(found - triggerIds.begin());
    return pair.placeHint;
}

void PhysicsWorld::Notify(Collider& receiver, Rigidbody* receiverBody, Collider& other,
                          bool isEnter) {
    GameObject* objects[2] = {&receiver.GetGameObject(), nullptr};
    if (receiverBody != nullptr && &receiverBody->GetGameObject() != objects[0]) {
        objects[1] = &receiverBody->GetGameObject();
    }
    for (GameObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        const ObjectHandle handle = object->GetHandle();
        // Index loop: a handler may add components; the handle stops it if the object is
        // reused.
        for (std::size_t c = 0; c < object->GetComponents().size() && handle; ++c) {
            Component& component = *object->GetComponents()[c];
            if (!component.IsActiveAndEnabled()) {
                continue;
            }
            if (isEnter) {
                component.OnTriggerEnter(other);
            } else {
                component.OnTriggerExit(other);
            }
        }
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           bool hitTriggers) const {
    const float directionLength = glm::length(ray.direction);
    if (!(directionLength > 0.0f) || !(maxDistance >= 0.0f)) {
        return false;
    }
    const glm::vec3 direction = ray.direction / directionLength;
    bool found = false;
    float nearest = maxDistance;
    for (const ColliderSlot& slot : colliders) {
        Collider* collider = slot.collider;
        if (collider == nullptr || (collider->isTrigger && !hitTriggers)) {
            continue;
        }
        const Shape shape = collider->GetWorldShape();
        float distance = 0.0f;
        const bool isHit = collider->shape == ColliderShape::Sphere
                               ? RaySphere(ray.origin, direction, shape, distance)
                               : RayBox(ray.origin, direction, shape, distance);
        if (isHit && distance <= nearest) {
            // Ties go to the collider that joined first.
            if (found && distance == nearest) {
                continue;
            }
            found = true;
            nearest = distance;
            hit.collider = collider;
            hit.distance = distance;
            hit.point = ray.origin + direction * distance;
        }
    }
    return found;
}

std::size_t PhysicsWorld::BodyCount() const {
    return static_cast<std::size_t>(std::count_if(
        bodies.begin(), bodies.end(), [](const BodySlot& s) { return s.body != nullptr; }));
}

std::size_t PhysicsWorld::ColliderCount() const {
    return static_cast<std::size_t>(
        std::count_if(colliders.begin(), colliders.end(),
                      [](const ColliderSlot& s) { return s.collider != nullptr; }));
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.world == this) {
        return;
    }
    if (body.world != nullptr) {
        body.world->Unregister(body);
    }
    body.world = this;
    body.slot = static_cast<int>(bodies.size());
    bodies.push_back({&body});
    // Colliders enabled before their body (or a body added later) learn of it now. In a small
    // world the colliders in it are asked whether they lie under the body, which costs less than
    // looking through every component under it.
    if (colliders.size() <= SmallWorld) {
        const Transform& top = body.GetTransform();
        for (ColliderSlot& slot : colliders) {
            if (slot.collider == nullptr) {
                continue;
            }
            for (const Transform* t = &slot.collider->GetTransform(); t != nullptr;
                 t = t->GetParent()) {
                if (t == &top) {
                    LinkBody(slot, slot.collider->GetAttachedRigidbody());
                    break;
                }
            }
        }
        return;
    }
    subtreeColliders.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(subtreeColliders);
    for (Collider* collider : subtreeColliders) {
        if (collider->world == this) {
            LinkBody(colliders[static_cast<std::size_t>(collider->slot)],
                     collider->GetAttachedRigidbody());
        }
    }
}

void PhysicsWorld::LinkBody(ColliderSlot& slot, Rigidbody* body) {
    if (slot.body == body) {
        return;
    }
    if (slot.body != nullptr) {
        --slot.body->colliderLinks;
    }
    slot.body = body;
    if (body != nullptr) {
        ++body->colliderLinks;
    }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.world != this) {
        return;
    }
    bodies[static_cast<std::size_t>(body.slot)].body = nullptr;
    body.world = nullptr;
    body.slot = -1;
    ++freedSlots;
    // Its colliders stop being bodies; their pairs end silently, as the body's own would. They
    // are its own and its children's, unless one has moved away since: then every slot is
    // looked at, as it is at once in a small world.
    subtreeColliders.clear();
    if (body.colliderLinks > 0 && colliders.size() > SmallWorld) {
        body.GetGameObject().GetComponentsInChildren<Collider>(subtreeColliders);
    }
    for (Collider* collider : subtreeColliders) {
        if (collider->world == this && body.colliderLinks > 0) {
            ColliderSlot& slot = colliders[static_cast<std::size_t>(collider->slot)];
            if (slot.body == &body) {
                LinkBody(slot, nullptr);
                slot.pairs.clear();
            }
        }
    }
    for (std::size_t i = 0; i < colliders.size() && body.colliderLinks > 0; ++i) {
        if (colliders[i].body == &body) {
            LinkBody(colliders[i], nullptr);
            colliders[i].pairs.clear();
        }
    }
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world == this) {
        return;
    }
    if (collider.world != nullptr) {
        collider.world->Unregister(collider);
    }
    collider.world = this;
    collider.slot = static_cast<int>(colliders.size());
    ColliderSlot slot;
    slot.collider = &collider;
    LinkBody(slot, collider.GetAttachedRigidbody());
    slot.id = ++lastColliderId;
    colliders.push_back(std::move(slot));
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world != this) {
        return;
    }
    ColliderSlot& slot = colliders[static_cast<std::size_t>(collider.slot)];
    slot.collider = nullptr;
    LinkBody(slot, nullptr);
    slot.pairs.clear();
    collider.world = nullptr;
    collider.slot = -1;
    ++freedSlots;
}

void PhysicsWorld::CompactSlots() {
    // Left slots are skipped until they make up a quarter of all: with droplets leaving at every
    // step, the lists are not swept (and every collider renumbered) at every step.
    if (freedSlots == 0 || freedSlots * 4 < colliders.size() + bodies.size()) {
        return;
    }
    freedSlots = 0;
    std::erase_if(colliders, [](const ColliderSlot& s) { return s.collider == nullptr; });
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        colliders[i].collider->slot = static_cast<int>(i);
    }
    std::erase_if(bodies, [](const BodySlot& s) { return s.body == nullptr; });
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i].body->slot = static_cast<int>(i);
    }
}
