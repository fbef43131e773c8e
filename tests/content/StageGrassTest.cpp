// The grassy stages: their grass grows on the tracks, and a droplet running each track parts the
// blades wherever it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/StageCatalog.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/Stage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/path/PathCreator.h"
#include "platform/pool/ObjectPool.h"

namespace {

// Builds each normal stage alone in a fresh engine and looks at its grass, first with no droplet
// running and then with one on each track. Index i pairs a recipe with its stage, so both catalog
// lists must keep the same order. Stages without grass are passed over, and the first test's
// minimum of three grassy stages keeps that from hiding an absence of grass.
constexpr float Frame = 1.0f / 60.0f;

// The stage lives in the engine's scene, so its pointer is good only while this engine is held.
struct Built {
    std::unique_ptr<Engine> engine;
    Stage* stage = nullptr;
};

// Time is global, so it is reset before each new engine. One frame runs before the stage is handed
// back.
Built Build(const StageTemplate& stageTemplate) {
    Time::Reset();
    Built built;
    built.engine = std::make_unique<Engine>();
    DropletTemplates::Register(built.engine->GetPool());
    const Scene::Template build = stageTemplate.build;
    GameObject* root = nullptr;
    built.engine->LoadScene([build, &root](Scene& scene) {
        root = &scene.Instantiate(build, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    });
    built.stage = root->GetComponent<Stage>();
    built.engine->Step(Frame);
    return built;
}

}  // namespace

TEST(StageGrassTest, AtLeastThreeStagesGrowGrassOnTheirTracks) {
    const std::vector<StageRecipe> recipes = StageCatalog::NormalRecipes();
    const std::vector<StageTemplate> stages = StageCatalog::NormalStages();
    std::vector<std::string> grassy;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Built built = Build(stages[i]);
        ASSERT_NE(built.stage, nullptr);
        const GrassPhysics* grass = built.stage->grassPhysics;
        // Holds both ways: a strip width of 0 must give no grass, and a positive one must give
        // some.
        EXPECT_EQ(grass != nullptr, recipes[i].grass.stripWidth > 0.0f) << recipes[i].data.name;
        if (grass == nullptr) {
            continue;
        }
        grassy.push_back(recipes[i].data.name);
        ASSERT_TRUE(grass->blades);
        EXPECT_GT(grass->blades->size(), 1000u) << recipes[i].data.name;
        // Every blade stands on a track: beside its centre line, at its height.
        for (const GrassPhysics::Blade& blade : *grass->blades) {
            // Starts from a huge distance and takes the minimum over the tracks, so a blade on the
            // second track is not blamed for being far from the first.
            float nearest = 1e9f;
            for (PathCreator* path : built.stage->stagePaths) {
                const VertexPath& curve = path->GetPath();
                const glm::vec3 on =
                    curve.GetPointAtDistance(curve.GetClosestDistanceAlongPath(blade.root));
                nearest = std::min(nearest, glm::distance(on, blade.root));
            }
            // For a strip 0.3 wide the limit is 0.15 + 0.02 = 0.17. The distance is in three
            // dimensions, so a blade at the wrong height can fail as well.
            ASSERT_LE(nearest, recipes[i].grass.stripWidth * 0.5f + 0.02f)
                << recipes[i].data.name << ": a blade off the tracks";
        }
    }
    EXPECT_GE(grassy.size(), 3u);
}

TEST(StageGrassTest, ADropletRunningEachTrackPartsTheBladesAroundIt) {
    const std::vector<StageRecipe> recipes = StageCatalog::NormalRecipes();
    const std::vector<StageTemplate> stages = StageCatalog::NormalStages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Built built = Build(stages[i]);
        GrassPhysics* grass = built.stage->grassPhysics;
        if (grass == nullptr) {
            continue;
        }
        for (PathCreator* path : built.stage->stagePaths) {
            SCOPED_TRACE(recipes[i].data.name + " " + path->GetGameObject().name);
            const VertexPath& curve = path->GetPath();
            GameObject* object = built.engine->GetPool().Spawn(DropletTemplates::OrdinaryDroplet,
                                                               curve.GetPointAtDistance(0.0f),
                                                               glm::quat(1, 0, 0, 0));
            WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
            droplet.StartNewPath(path, 5.0f, built.stage->jumpEndTransform, nullptr);
            // No gameplay manager here: the droplet joins the grass as a stage with one would.
            ASSERT_TRUE(grass->AddGrassActor(droplet.grassActor));
            int checks = 0;
            while (droplet.currentPath != nullptr) {
                built.engine->Step(Frame * 6.0f);
                // The step may have taken the droplet off the end of its track, where its position
                // no longer says anything about the grass.
                if (droplet.currentPath == nullptr) {
                    break;
                }
                const glm::vec3 at = droplet.GetTransform().GetPosition();
                int near = 0, bent = 0;
                for (const GrassPhysics::Blade& blade : *grass->blades) {
                    const glm::vec2 offset{blade.root.x - at.x, blade.root.z - at.z};
                    // Height is tested apart from the flat distance, so blades on a track passing
                    // well above or below are left out.
                    if (glm::length(offset) > 0.2f || std::abs(blade.root.y - at.y) > 0.1f) {
                        continue;
                    }
                    ++near;
                    const glm::vec3 tip = grass->BladePoint(blade, 1.0f, 0.0f);
                    const glm::vec2 lean{tip.x - blade.root.x, tip.z - blade.root.z};
                    bent += glm::length(lean) > blade.height * 0.5f ? 1 : 0;
                }
                // With no blades nearby the check below would ask for 0 > 0 and fail, so such
                // spots are skipped.
                if (near > 0) {
                    ++checks;
                    // Integer division rounds down: 25 blades nearby give 225 / 10 = 22, so at
                    // least 23 must be bent.
                    EXPECT_GT(bent, near * 9 / 10) << "at " << at.x << "," << at.z;
                }
            }
            EXPECT_GT(checks, 5);
            // Taken off the grass before the droplet returns to the pool, so the next track is
            // judged with its own droplet alone.
            grass->RemoveGrassActor(droplet.grassActor);
            built.engine->GetPool().Despawn(*object);
        }
    }
}
