#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

// The world matrix worked out afresh from the local poses up the chain.
glm::mat4 Fresh(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                            glm::mat4_cast(t.localRotation) *
                            glm::scale(glm::mat4(1.0f), t.localScale);
    return t.GetParent() != nullptr ? Fresh(*t.GetParent()) * local : local;
}

}  // namespace

// Whatever moves, the cached world matrix of a grandchild and its inverse are the ones worked out
// afresh, bit for bit, and the matrix stays the same object (same version) while nothing moves.
TEST(TransformCache, FollowsEveryChangeUpTheChainAndOnlyThen) {
    Scene scene;
    Transform& root = scene.CreateObject("root").transform;
    Transform& middle = scene.CreateObject("middle", &root).transform;
    Transform& leaf = scene.CreateObject("leaf", &middle).transform;
    Transform& other = scene.CreateObject("other").transform;
    leaf.localPosition = {1.0f, 2.0f, 3.0f};
    other.localPosition = {-4.0f, 0.0f, 0.0f};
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = leaf.WorldVersion();
        c.change();
        EXPECT_EQ(leaf.LocalToWorld(), Fresh(leaf));
        EXPECT_NE(leaf.WorldVersion(), before);
        // The kept inverse (what SetPosition on a child uses) follows the matrix, bit for bit.
        EXPECT_EQ(leaf.WorldToLocal(), glm::inverse(Fresh(leaf)));
        EXPECT_EQ(middle.WorldToLocal(), glm::inverse(Fresh(middle)));
        const std::uint64_t settled = leaf.WorldVersion();
        EXPECT_EQ(leaf.LocalToWorld(), Fresh(leaf));
        EXPECT_EQ(leaf.WorldToLocal(), glm::inverse(Fresh(leaf)));
        EXPECT_EQ(leaf.WorldVersion(), settled) << "nothing moved: the matrix is kept";
    }
}
