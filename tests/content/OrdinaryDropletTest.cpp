// The ordinary droplets the game picks from: each spawns as a droplet, takes the stage's two
// colours on its body when it starts a path, and keeps its headwear in its own colours.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/GameScene.h"
#include "droplets/WaterDroplet.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/MeshRenderer.h"

namespace {

class OrdinaryDropletTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        // The scene is left empty, so the droplets in it are those the tests spawn themselves.
        engine->LoadScene([](Scene&) {});
    }
    void TearDown() override { engine.reset(); }

    // Takes a droplet from the pool at the origin, unrotated. The object stays the pool's; the
    // caller only gets a reference to its component.
    WaterDroplet& Spawn(const std::string& name) {
        GameObject* object =
            engine->GetPool().Spawn(name, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<WaterDroplet>();
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(OrdinaryDropletTest, TheGamePicksFromSeveralLooksAndTheyAllWearTheStagesColours) {
    const std::vector<std::string> names = DropletTemplates::OrdinaryDroplets();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), DropletTemplates::OrdinaryDroplet);
    // A set drops duplicates, so equal sizes mean that no look is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(GameScene::DefaultConfig().dropletTemplates, names);

    // Two clearly different colours, so that materials put in the wrong order would show up below.
    const std::vector<Material> stageColours{Material::MakeLit({1.0f, 0.2f, 0.6f, 1.0f}),
                                             Material::MakeLit({0.1f, 0.9f, 0.3f, 1.0f})};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        WaterDroplet& droplet = Spawn(name);
        EXPECT_FALSE(droplet.isChubby);
        ASSERT_NE(droplet.skinnedMeshRenderer, nullptr);
        Transform* headwear = droplet.GetTransform().Find("Headwear");
        // A copy, not a reference: it must keep the colours from before the path starts, to
        // compare with those after.
        std::vector<Material> ownColours;
        if (headwear != nullptr) {
            ownColours = headwear->GetGameObject().GetComponent<MeshRenderer>()->materials;
        } else {
            // Works one way: a look without headwear must be the plain droplet.
            EXPECT_EQ(name, DropletTemplates::OrdinaryDroplet) << "only the plain one goes bare";
        }
        droplet.StartNewPath(nullptr, 5.0f, nullptr, &stageColours);
        ASSERT_EQ(droplet.skinnedMeshRenderer->materials.size(), 2u);
        EXPECT_EQ(droplet.skinnedMeshRenderer->materials[0].color, stageColours[0].color);
        EXPECT_EQ(droplet.skinnedMeshRenderer->materials[1].color, stageColours[1].color);
        if (headwear != nullptr) {
            const std::vector<Material>& after =
                headwear->GetGameObject().GetComponent<MeshRenderer>()->materials;
            ASSERT_EQ(after.size(), ownColours.size());
            EXPECT_EQ(after[0].color, ownColours[0].color)
                << "the headwear took the stage's colour";
        }
    }
}

TEST_F(OrdinaryDropletTest, SeenSmallADropletsFaceAndHeadwearTurnPlainerAtTheSizeItsBodyDoes) {
    std::vector<std::string> names = DropletTemplates::OrdinaryDroplets();
    // The chubby droplet is not among the ordinary ones, which are all checked above to be not
    // chubby, so it is added by hand.
    names.push_back("DropletBoy-Chubby");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        WaterDroplet& droplet = Spawn(name);
        const MeshRenderer* body = droplet.skinnedMeshRenderer;
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->distantMesh);
        // Heights in the mesh's own units, needed below to compare pixel limits between parts of
        // different size.
        const float bodyTall = body->mesh->boundsMax.y - body->mesh->boundsMin.y;
        // Seen smaller still, the body alone turns plainer again, keeping its shape and parts.
        ASSERT_TRUE(body->farMesh);
        // The far mesh must take over at a smaller size than the distant one, or the middle step
        // would never be seen.
        EXPECT_LT(body->farBelowPixels, body->distantBelowPixels);
        // At least a quarter must go: from a distant mesh of 4000 indices, the far one must have
        // fewer than 3000.
        EXPECT_LT(body->farMesh->indices.size(), body->distantMesh->indices.size() * 3 / 4);
        // The renderer keeps one list of materials for its meshes, so the number of submeshes must
        // not change with the size.
        EXPECT_EQ(body->farMesh->SubMeshCount(), body->mesh->SubMeshCount());
        EXPECT_NEAR(body->farMesh->boundsMax.y - body->farMesh->boundsMin.y, bodyTall,
                    bodyTall * 0.1f);
        for (const char* part : {"Face", "Headwear"}) {
            SCOPED_TRACE(part);
            Transform* found = droplet.GetTransform().Find(part);
            if (found == nullptr) {
                // Fails only when the missing part is the face; missing headwear is allowed and
                // skipped.
                EXPECT_STRNE(part, "Face") << "every droplet has a face";
                continue;
            }
            const MeshRenderer* r = found->GetGameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_TRUE(r->distantMesh);
            EXPECT_LT(r->distantMesh->indices.size(), r->mesh->indices.size() * 3 / 4);
            EXPECT_EQ(r->distantMesh->SubMeshCount(), r->mesh->SubMeshCount());
            // The same shape, and switched when the body is drawn as small as its own switch.
            const float tall = r->mesh->boundsMax.y - r->mesh->boundsMin.y;
            EXPECT_NEAR(r->distantMesh->boundsMax.y - r->distantMesh->boundsMin.y, tall,
                        tall * 0.1f);
            // Each limit is a height in pixels of that part alone, so dividing by the part's
            // height gives the scale at which it switches. A body 1 unit tall that switches below
            // 100 pixels and a face 0.3 units tall that switches below 30 both do so at 100 pixels
            // a unit. Unequal ratios would show a plain face on a detailed body, or the reverse.
            EXPECT_NEAR(r->distantBelowPixels / tall, body->distantBelowPixels / bodyTall,
                        1e-3f * body->distantBelowPixels / bodyTall);
            // And plainer again with the far body.
            ASSERT_TRUE(r->farMesh);
            EXPECT_LT(r->farMesh->indices.size(), r->distantMesh->indices.size());
            EXPECT_EQ(r->farMesh->SubMeshCount(), r->mesh->SubMeshCount());
            EXPECT_NEAR(r->farBelowPixels / tall, body->farBelowPixels / bodyTall,
                        1e-3f * body->farBelowPixels / bodyTall);
        }
    }
}

// An ordinary droplet's body, face and headwear are closed at every size they are shown: nothing
// shows inside them, and the renderer leaves out their back faces, which a crowd pays for in full.
TEST_F(OrdinaryDropletTest, ItsBodyFaceAndHeadwearAreClosedAtEverySize) {
    for (const std::string& name : DropletTemplates::OrdinaryDroplets()) {
        SCOPED_TRACE(name);
        WaterDroplet& droplet = Spawn(name);
        for (const char* part : {"Body", "Face", "Headwear"}) {
            SCOPED_TRACE(part);
            Transform* found = droplet.GetTransform().Find(part);
            if (found == nullptr) {
                continue;
            }
            const MeshRenderer* r = found->GetGameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            // Goes through the addresses of the renderer's three mesh handles; a distant or far
            // mesh that is not set is passed over.
            for (const auto* mesh : {&r->mesh, &r->distantMesh, &r->farMesh}) {
                if (*mesh) {
                    EXPECT_TRUE((*mesh)->isClosed);
                }
            }
        }
    }
}

TEST_F(OrdinaryDropletTest, TheChubbyDropletIsChubbyAndWearsItsCrown) {
    WaterDroplet& droplet = Spawn("DropletBoy-Chubby");
    EXPECT_TRUE(droplet.isChubby);
    EXPECT_NE(droplet.GetTransform().Find("Headwear"), nullptr);
}

// The droplet's motion plays the state its animator's latest trigger asks for, however many
// frames went by without one, and in a new life from the pool too.
TEST_F(OrdinaryDropletTest, TheMotionFollowsEveryTriggerInEveryLife) {
    WaterDroplet& droplet = Spawn(DropletTemplates::OrdinaryDroplet);
    // Held across both lives, which works because the end of each life asserts that the pool
    // handed back the same droplet.
    Animator& animator = *droplet.anim;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine->Step(1.0f / 60.0f);
        }
    };
    // One step of the sequence: let framesBefore frames pass, set the trigger if there is one, run
    // one more frame, then expect the state.
    struct Case {
        const char* trigger;  // null: none set
        int framesBefore;
        const char* state;
    };
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        // The order matters, as each case starts from the state the one before left. The first
        // sets no trigger and so checks the state a life begins in. "run" comes right after
        // "midJump" with no frame between, and the repeated "jump1" must start Jump again from
        // within Jump.
        for (const Case& c :
             {Case{nullptr, 3, "Run"}, Case{"jump1", 40, "Jump"}, Case{"midJump", 1, "MidJump"},
              Case{"run", 0, "Run"}, Case{"jump1", 2, "Jump"}, Case{"jump1", 2, "Jump"}}) {
            frames(c.framesBefore);
            const float before = animator.stateTime;
            if (c.trigger != nullptr) {
                animator.SetTrigger(c.trigger);
            }
            frames(1);
            EXPECT_EQ(animator.GetCurrentState(), c.state) << (c.trigger ? c.trigger : "none");
            if (c.trigger != nullptr) {  // entered afresh
                // A state that merely ran on would now stand at before + 1/60, past this limit of
                // half a frame. One entered afresh has started its time over and stays under it,
                // even if the state before had itself only just begun.
                EXPECT_LT(animator.stateTime, before + 0.5f / 60.0f);
                // Entering the state uses the trigger up; left set, it could start the state again
                // on a later frame.
                EXPECT_FALSE(animator.IsTriggerSet(c.trigger));
            }
        }
        // The life ends in Jump, so the first case of the next one shows that a droplet from the
        // pool starts in Run again.
        engine->GetPool().Despawn(droplet.GetGameObject());
        ASSERT_EQ(&Spawn(DropletTemplates::OrdinaryDroplet), &droplet);
    }
}
