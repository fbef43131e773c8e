#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TransformChain.h"

namespace {

// The world matrix worked out afresh from the local poses up the chain.
glm::mat4 Fresh(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                            glm::mat4_cast(t.localRotation) *
                            glm::scale(glm::mat4(1.0f), t.localScale);
    return t.GetParent() != nullptr ? Fresh(*t.GetParent()) * local : local;
}

// Bit for bit: -0 differs from 0 here, which == would let pass.
::testing::AssertionResult SameBits(const glm::mat4& actual, const glm::mat4& expected) {
    if (std::memcmp(&actual, &expected, sizeof(glm::mat4)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the matrices differ in their bits";
}

::testing::AssertionResult SameBits(const glm::vec3& actual, const glm::vec3& expected) {
    if (std::memcmp(&actual, &expected, sizeof(glm::vec3)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the points differ in their bits";
}

}  // namespace

// Whatever moves, the cached world matrix of a grandchild and its inverse are the ones worked out
// afresh, bit for bit, and the matrix stays the same object (same version) while nothing moves.
TEST(TransformCache, FollowsEveryChangeUpTheChainAndOnlyThen) {
    TransformChain chain;
    Transform& root = chain.root;
    Transform& middle = chain.middle;
    Transform& leaf = chain.leaf;
    Transform& other = chain.other;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"the leaf moves", [&] { leaf.localPosition.x = 5.0f; }},
        {"the root moves", [&] { root.localPosition.y = 2.0f; }},
        {"the middle turns",
         [&] { middle.localRotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)); }},
        {"the root grows", [&] { root.localScale = glm::vec3(2.0f); }},
        {"set in world space",
         [&] {
             leaf.SetPosition({7.0f, 0.0f, 1.0f});
         }},
        {"another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent moves", [&] { other.localPosition.z = 9.0f; }},
        {"no parent", [&] { middle.SetParent(nullptr, true); }},
        {"zero turns to minus zero", [&] { middle.localPosition.x = -0.0f; }},
        {"the leaf turns inside out",
         [&] {
             leaf.localScale = {-1.0f, 0.5f, -0.0f};
         }},
        {"the leaf flattens along z alone", [&] { leaf.localScale.z = 0.25f; }},
        {"the leaf turns about a slanted axis",
         [&] { leaf.localRotation = glm::angleAxis(-2.0f, glm::normalize(glm::vec3(1, -3, 2))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = leaf.WorldVersion();
        EXPECT_EQ(leaf.CurrentWorldVersion(), before);
        c.change();
        EXPECT_EQ(leaf.CurrentWorldVersion(), 0u) << "stale, and said so without recomputing";
        EXPECT_TRUE(SameBits(leaf.LocalToWorld(), Fresh(leaf)));
        EXPECT_NE(leaf.WorldVersion(), before);
        // The kept inverse (what SetPosition on a child uses) follows the matrix, bit for bit.
        EXPECT_TRUE(SameBits(leaf.WorldToLocal(), glm::inverse(Fresh(leaf))));
        EXPECT_TRUE(SameBits(middle.WorldToLocal(), glm::inverse(Fresh(middle))));
        // World positions come from the parent's matrix, as glm would work them out.
        const glm::mat4 parentWorld =
            leaf.GetParent() != nullptr ? Fresh(*leaf.GetParent()) : glm::mat4(1.0f);
        EXPECT_TRUE(SameBits(leaf.GetPosition(),
                             glm::vec3(parentWorld * glm::vec4(leaf.localPosition, 1))));
        const glm::vec3 point{0.25f, -0.0f, 7.0f};
        EXPECT_TRUE(
            SameBits(leaf.TransformPoint(point), glm::vec3(Fresh(leaf) * glm::vec4(point, 1.0f))));
        const std::uint64_t settled = leaf.WorldVersion();
        EXPECT_TRUE(SameBits(leaf.LocalToWorld(), Fresh(leaf)));
        EXPECT_TRUE(SameBits(leaf.WorldToLocal(), glm::inverse(Fresh(leaf))));
        EXPECT_EQ(leaf.WorldVersion(), settled) << "nothing moved: the matrix is kept";
        EXPECT_EQ(leaf.CurrentWorldVersion(), settled);
    }
}

// Placing a child in world space goes through its parent's kept inverse: the local position is the
// one glm works out from the parent's matrix, bit for bit, and it lands where it was asked to.
TEST(TransformCache, SetPositionUnderAMovedParentMatchesGlm) {
    Scene scene;
    Transform& root = scene.CreateObject("root").transform;
    Transform& child = scene.CreateObject("child", &root).transform;
    root.localPosition = {3.0f, -1.0f, 0.5f};
    root.localRotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0, 1, 1)));
    root.localScale = {2.0f, 2.0f, -1.0f};
    const glm::vec3 target{1.0f, 2.0f, 3.0f};
    child.SetPosition(target);
    EXPECT_TRUE(SameBits(child.localPosition,
                         glm::vec3(glm::inverse(Fresh(root)) * glm::vec4(target, 1.0f))));
    root.localPosition.x = -0.0f;  // the parent moves after its inverse was kept
    child.SetPosition(target);
    EXPECT_TRUE(SameBits(child.localPosition,
                         glm::vec3(glm::inverse(Fresh(root)) * glm::vec4(target, 1.0f))));
    const glm::vec3 placed = child.GetPosition();
    EXPECT_NEAR(glm::distance(placed, target), 0.0f, 1e-5f);
}
