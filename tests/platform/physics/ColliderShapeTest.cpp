/*
 * Checks that a collider's world shape, kept between reads, never goes stale. After each change to
 * a pose up its chain or to its own settings, the kept shape is compared with that of a copy built
 * in a separate scene, which has nothing kept to reuse. The comparison is by bits, so a kept shape
 * that is merely close fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TransformChain.h"
#include "platform/physics/Collider.h"

namespace {

// A copy of `leaf`'s chain and collider in a scene of its own, never read before: its world shape
// is worked out afresh.
Collider::WorldShape FreshShape(const Collider& original) {
    // Lives only for this call; the shape is returned by value and outlasts it.
    Scene scene;
    std::vector<const Transform*> chain;
    for (const Transform* t = &original.GetTransform(); t != nullptr; t = t->GetParent()) {
        // The walk goes from the leaf up, and inserting at the front turns it round, so that each
        // copy below finds its parent already made.
        chain.insert(chain.begin(), t);
    }
    Transform* parent = nullptr;
    for (const Transform* t : chain) {
        Transform& copy = scene.CreateObject("copy", parent).transform;
        // Local values alone are copied, so the world pose has to be worked out again from the
        // root down.
        copy.localPosition = t->localPosition;
        copy.localRotation = t->localRotation;
        copy.localScale = t->localScale;
        parent = &copy;
    }
    // The last copy made is the leaf's. The chain holds at least the original's own transform, so
    // parent is not null here.
    Collider& collider = parent->GetGameObject().AddComponent<Collider>();
    // A new setting that affects the world shape has to be copied here as well, or the fresh shape
    // would differ from the original's.
    collider.shape = original.shape;
    collider.center = original.center;
    collider.radius = original.radius;
    collider.size = original.size;
    return collider.GetWorldShape();
}

bool SameBits(const Collider::WorldShape& a, const Collider::WorldShape& b) {
    // Fields are compared one by one, which keeps padding bytes between them out of it. Bytes
    // rather than == also tell 0 from -0.
    return std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(&a.halfExtents, &b.halfExtents, sizeof a.halfExtents) == 0 &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0;
}

}  // namespace

// The kept world shape follows every change up the chain and to the collider itself, bit for bit
// the shape a collider never read before gets.
TEST(ColliderShape, TheKeptShapeFollowsEveryChange) {
    // In the case names, root is the grand-parent, middle the parent and leaf the object that
    // holds the collider; other is the parent that middle gets later.
    TransformChain chain;
    Transform& root = chain.root;
    Transform& middle = chain.middle;
    Transform& leaf = chain.leaf;
    Transform& other = chain.other;
    Collider& collider = leaf.GetGameObject().AddComponent<Collider>();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Changes add up: each case starts from the state the one before it left, so their order
    // matters.
    const std::vector<Case> cases = {
        {"nothing yet", [] {}},
        {"the leaf moves", [&] { leaf.localPosition.x = 5.0f; }},
        {"the grand-parent moves", [&] { root.localPosition.y = 2.0f; }},
        {"the leaf moves and something makes its world matrix",
         [&] {
             // The world matrix is asked for before the collider is read again, so the move must
             // be noticed even when something else got to the matrix first.
             leaf.localPosition.z = 7.0f;
             leaf.LocalToWorld();
         }},
        {"the parent turns",
         [&] { middle.localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)); }},
        {"the grand-parent shrinks",
         [&] {
             // An uneven scale, so each axis has to be followed separately.
             root.localScale = {0.5f, 2.0f, 1.0f};
         }},
        {"another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent moves", [&] { other.localPosition.z = 9.0f; }},
        {"the centre moves",
         [&] {
             // The x of 0 set here later becomes -0: equal under ==, yet different in its bits.
             collider.center = {0.0f, 1.0f, 0.0f};
         }},
        {"the radius grows", [&] { collider.radius = 2.0f; }},
        {"it becomes a box", [&] { collider.shape = ColliderShape::Box; }},
        {"the box grows",
         [&] {
             collider.size = {1.0f, 3.0f, 2.0f};
         }},
        {"the box turns with its parent",
         [&] { middle.localRotation = glm::angleAxis(-1.0f, glm::vec3(1, 0, 0)); }},
        {"zero turns to minus zero", [&] { collider.center.x = -0.0f; }},
        {"the turned box becomes a sphere again", [&] { collider.shape = ColliderShape::Sphere; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The first read follows the change, the second finds nothing changed since; both must
        // match a fresh shape.
        EXPECT_TRUE(SameBits(collider.GetWorldShape(), FreshShape(collider)));
        EXPECT_TRUE(SameBits(collider.GetWorldShape(), FreshShape(collider))) << "read again";
    }
}

// A collider that never moves keeps its shape while its settings stay the same bit for bit, and
// works out a new one when any of them changes, each part of each on its own.
TEST(ColliderShape, AStillCollidersKeptShapeFollowsEachOfItsSettings) {
    TransformChain chain;
    Collider& collider = chain.leaf.GetGameObject().AddComponent<Collider>();
    // Starts as a box so that the size changes count; the radius is changed only after it has
    // become a sphere.
    collider.shape = ColliderShape::Box;
    // Turned about a slanted axis before the first read, so a change to one part of the centre
    // shows in several parts of the world centre. No transform changes after this.
    chain.middle.localRotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    const std::function<void()> changes[] = {
        [&] { collider.center.x = 0.5f; },
        [&] { collider.center.z = -2.0f; },
        [&] { collider.size.x = 3.0f; },
        [&] { collider.size.z = 0.25f; },
        [&] { collider.shape = ColliderShape::Sphere; },
        [&] { collider.radius = 1.5f; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        // Reads the shape first, so that one is already kept when the setting changes.
        const Collider::WorldShape before = collider.GetWorldShape();
        EXPECT_TRUE(SameBits(collider.GetWorldShape(), before)) << "kept while nothing changes";
        changes[i]();
        EXPECT_TRUE(SameBits(collider.GetWorldShape(), FreshShape(collider)));
    }
}
