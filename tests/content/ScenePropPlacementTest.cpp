// The scene props as the stages place them: every prop is somewhere a player sees it, every stage
// carries the camera stops and the light controls, the flowers watch a track that droplets run,
// and the reveals are wired to hidden decorations.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/LoneStageTest.h"
#include "content/StageCatalog.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "props/AnalogClock.h"
#include "props/ApplicationFPS60.h"
#include "props/CamZoomForAds.h"
#include "props/Cards.h"
#include "props/DisplayTimeOnText.h"
#include "props/DoPathTest.h"
#include "props/FishTank.h"
#include "props/FlowerBounce.h"
#include "props/FollowObject.h"
#include "props/KoiPond.h"
#include "props/LookAtCam.h"
#include "props/MoveCamera.h"
#include "props/Movement.h"
#include "props/RotateLight.h"
#include "props/ShadowDistance.h"
#include "props/TeaPot.h"
#include "props/TestCompression.h"

namespace {

// Loads the fixture's stage templates one after another, searches each built object tree for prop
// components, and checks how they are wired and, after stepping the engine, how they behave.
// Component pointers are gathered again after each Load and dropped before the next, so no check
// reaches back to an earlier stage. Tests that pass over stages without their prop add up what
// they find and need a total above zero, so they cannot succeed by skipping everything.
constexpr float Frame = 1.0f / 60.0f;

// The plain signature lets every instantiation fit one std::function type, so the table in the
// first test can hold counters for unrelated components.
template <class T>
int Count(const GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found);
    return static_cast<int>(found.size());
}

class ScenePropPlacementTest : public LoneStageTest {
protected:
    ScenePropPlacementTest() : LoneStageTest(540, 960) {}
};

TEST_F(ScenePropPlacementTest, EveryPropIsPlacedInSomeStage) {
    const std::map<std::string, std::function<int(const GameObject&)>> props = {
        {"FishTank", Count<FishTank>},
        {"Cards", Count<Cards>},
        {"TeaPot", Count<TeaPot>},
        {"KoiPond", Count<KoiPond>},
        {"AnalogClock", Count<AnalogClock>},
        {"DisplayTimeOnText", Count<DisplayTimeOnText>},
        {"CamZoomForAds", Count<CamZoomForAds>},
        {"FlowerBounce", Count<FlowerBounce>},
        {"LookAtCam", Count<LookAtCam>},
        {"MoveCamera", Count<MoveCamera>},
        {"RotateLight", Count<RotateLight>},
        {"FollowObject", Count<FollowObject>},
        {"Movement", Count<Movement>},
        {"ApplicationFPS60", Count<ApplicationFPS60>},
        {"ShadowDistance", Count<ShadowDistance>},
        {"DoPathTest", Count<DoPathTest>},
        {"TestCompression", Count<TestCompression>},
    };
    std::map<std::string, int> stagesWith;
    for (const StageTemplate& stageTemplate : templates) {
        const Stage& stage = Load(stageTemplate);
        for (const auto& [name, count] : props) {
            if (count(stage.GetGameObject()) > 0) {
                // Counts stages, not instances: a stage with three flowers adds 1, starting from
                // the zero that the map inserts.
                stagesWith[name] += 1;
            }
        }
    }
    for (const auto& [name, count] : props) {
        // A prop found nowhere gets its 0 from this lookup. EXPECT carries on after a failure, so
        // one run names all the missing props.
        EXPECT_GT(stagesWith[name], 0) << name << " is in no stage";
    }
}

TEST_F(ScenePropPlacementTest, EveryStageHasCameraStopsFromItsOwnViewAndTheLightControls) {
    for (const StageTemplate& stageTemplate : templates) {
        SCOPED_TRACE(stageTemplate.data.name);
        Stage& stage = Load(stageTemplate);
        // The ASSERTs guard pointers that later lines dereference. A failed one leaves the whole
        // test, so the stages after it are not checked.
        ASSERT_NE(stage.stageCam, nullptr);
        const MoveCamera* mover = stage.stageCam->GetGameObject().GetComponent<MoveCamera>();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->camera, stage.stageCam);
        ASSERT_GE(mover->allCameraTransforms.size(), 3u);
        const Transform& camera = stage.stageCam->GetTransform();
        // A copy taken before this test steps any frame. The camera variable is a reference, so
        // reading its position again later gives where it is by then.
        const glm::vec3 start = camera.GetPosition();
        EXPECT_NEAR(glm::distance(mover->allCameraTransforms[0]->GetPosition(), start), 0.0f,
                    1e-4f);
        const RotateLight* rotate = stage.GetGameObject().GetComponentInChildren<RotateLight>();
        ASSERT_NE(rotate, nullptr);
        ASSERT_NE(rotate->mainLight, nullptr);
        ASSERT_NE(rotate->pointLight, nullptr);
        EXPECT_EQ(rotate->mainLight->type, Light::Type::Directional);
        EXPECT_EQ(rotate->pointLight->type, Light::Type::Point);
        EXPECT_GT(Count<ApplicationFPS60>(stage.GetGameObject()), 0);
        // At the first stop the camera keeps the stage's view.
        for (int i = 0; i < 120; ++i) {
            // 120 frames of 1/60 s give the mover two seconds in which to drift; the distance is
            // then held to 0.001 rather than the 0.0001 used before stepping.
            engine->Step(Frame);
        }
        EXPECT_NEAR(glm::distance(camera.GetPosition(), start), 0.0f, 1e-3f);
        EXPECT_EQ(Time::targetFrameRate, 60);
    }
}

TEST_F(ScenePropPlacementTest, EveryFlowerBouncesForADropletOnItsTrack) {
    int flowersSeen = 0;
    for (const StageTemplate& stageTemplate : templates) {
        Stage& stage = Load(stageTemplate);
        std::vector<FlowerBounce*> flowers;
        stage.GetGameObject().GetComponentsInChildren<FlowerBounce>(flowers);
        if (flowers.empty()) {
            continue;
        }
        SCOPED_TRACE(stageTemplate.data.name);
        flowersSeen += static_cast<int>(flowers.size());
        // Shared by all of the stage's tracks: a flower passes if a droplet on any one of them
        // sets it off, and once true it stays true.
        std::map<FlowerBounce*, bool> bounced;
        for (PathCreator* path : stage.stagePaths) {
            const VertexPath& curve = path->GetPath();
            GameObject* object = engine->GetPool().Spawn(DropletTemplates::OrdinaryDroplet,
                                                         curve.GetPointAtDistance(0.0f),
                                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->tag, "Player");
            // The speed is 5 times the stage's multiplier, so 1.2 gives 6. The materials go in by
            // address and belong to the stage, which stays loaded for the whole run.
            object->GetComponent<WaterDroplet>()->StartNewPath(path, stage.stageSpeedMulti * 5.0f,
                                                               stage.jumpEndTransform,
                                                               &stage.stageDropletMaterials);
            // Stops when the droplet is deactivated, or after 1800 frames, 30 game seconds, so a
            // stuck droplet cannot hang the test.
            for (int frame = 0; frame < 60 * 30 && object->IsActiveSelf(); ++frame) {
                engine->Step(Frame);
                for (FlowerBounce* flower : flowers) {
                    const Transform* bloom = flower->GetTransform().Find("Bloom");
                    ASSERT_NE(bloom, nullptr);
                    // A height scale more than 0.05 away from 1 counts as a bounce: 1.08 does,
                    // 0.97 does not. It is sampled after every frame because the bloom may be back
                    // at rest by the end of the run.
                    if (std::abs(bloom->localScale.y - 1.0f) > 0.05f) {
                        bounced[flower] = true;
                    }
                }
            }
        }
        for (FlowerBounce* flower : flowers) {
            EXPECT_TRUE(bounced[flower])
                << "the flower at " << flower->GetTransform().GetPosition().x << ", "
                << flower->GetTransform().GetPosition().z << " never bounced";
        }
    }
    EXPECT_GT(flowersSeen, 0);
}

TEST_F(ScenePropPlacementTest, PicnicTablesStartEmptyAndFillWithTheWater) {
    int tables = 0;
    for (const StageTemplate& stageTemplate : templates) {
        Stage& stage = Load(stageTemplate);
        std::vector<FishTank*> tanks;
        stage.GetGameObject().GetComponentsInChildren<FishTank>(tanks);
        if (tanks.empty()) {
            continue;
        }
        SCOPED_TRACE(stageTemplate.data.name);
        tables += static_cast<int>(tanks.size());
        const FishTank& tank = *tanks.front();
        const Cards& cards = *stage.GetGameObject().GetComponentInChildren<Cards>();
        const TeaPot& pot = *stage.GetGameObject().GetComponentInChildren<TeaPot>();
        const std::vector<GameObject*> hidden = {tank.fish1,   tank.fish2,   tank.fish3, tank.fish4,
                                                 cards.cards1, cards.cards2, pot.steam};
        // The level is set by hand, so no droplets are needed, and the step after it gives the
        // props a frame to react before their objects are checked.
        gm.currentWaterLevel = 0.0f;
        engine->Step(Frame);
        for (const GameObject* object : hidden) {
            ASSERT_NE(object, nullptr);
            EXPECT_FALSE(object->IsActiveSelf());
        }
        // At half the goal, say 40 of 80, the second fish must be out while the third is still
        // hidden, so the fish may not all appear at once.
        gm.currentWaterLevel = stage.waterLevelGoal * 0.5f;
        engine->Step(Frame);
        EXPECT_TRUE(tank.fish2->IsActiveSelf());
        EXPECT_FALSE(tank.fish3->IsActiveSelf());
        EXPECT_TRUE(cards.cards1->IsActiveSelf());
        EXPECT_TRUE(pot.steam->IsActiveSelf());
    }
    EXPECT_GT(tables, 0);
}

}  // namespace
