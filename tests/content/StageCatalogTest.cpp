// Every stage of the game, normal and bonus, built on its own: it carries what the gameplay needs,
// every track's jump lands in the water, the tracks keep clear of the trigger volumes, and the
// camera shows the play between the interface's top and bottom bands on a portrait screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/PlinkwellClips.h"
#include "content/StageCatalog.h"
#include "content/stages/StageAssembler.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/Stage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/VideoClipLibrary.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// The droplet's jump, as the game plays it.
constexpr float JumpImpulse = 10.0f;
constexpr float Gravity = 9.81f;
constexpr float SteerSpeed = 2.5f;
// The bands of a portrait screen that the interface covers: money and water bar at the top, the
// three upgrade buttons at the bottom (viewport heights from the bottom).
constexpr float BottomBand = 0.24f;
constexpr float TopBand = 0.8f;

struct StageCase {
    StageRecipe recipe;
    StageTemplate stage;
};

void PrintTo(const StageCase& stageCase, std::ostream* os) {
    *os << stageCase.recipe.data.name;
}

std::vector<StageCase> AllStages() {
    std::vector<StageCase> cases;
    const std::vector<StageRecipe> normal = StageCatalog::NormalRecipes();
    const std::vector<StageTemplate> normalStages = StageCatalog::NormalStages();
    for (std::size_t i = 0; i < normal.size(); ++i) {
        cases.push_back({normal[i], normalStages[i]});
    }
    const std::vector<StageRecipe> bonus = StageCatalog::BonusRecipes();
    const std::vector<StageTemplate> bonusStages = StageCatalog::BonusStages();
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        cases.push_back({bonus[i], bonusStages[i]});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<StageCase>& info) {
    std::string name;
    for (char c : info.param.recipe.data.name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        }
    }
    return name;
}

// World-space box of a trigger volume.
struct Box {
    glm::vec3 min;
    glm::vec3 max;
    bool Contains(const glm::vec3& p, float margin = 0.0f) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin &&
               p.y <= max.y + margin && p.z >= min.z - margin && p.z <= max.z + margin;
    }
};

Box BoxOf(const GameObject& trigger) {
    const Collider* collider = trigger.GetComponent<Collider>();
    const glm::vec3 center = trigger.transform.GetPosition() + collider->center;
    const glm::vec3 half = collider->size * trigger.transform.GetLossyScale() * 0.5f;
    return {center - half, center + half};
}

class StageCatalogTest : public ::testing::TestWithParam<StageCase> {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::width = 540;
        Screen::height = 960;
        engine = std::make_unique<Engine>();
        DropletTemplates::Register(engine->GetPool());
        const Scene::Template build = GetParam().stage.build;
        GameObject* built = nullptr;
        engine->LoadScene([build, &built](Scene& scene) {
            built = &scene.Instantiate(build, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        });
        ASSERT_NE(built, nullptr);
        stage = built->GetComponent<Stage>();
        ASSERT_NE(stage, nullptr);
        engine->Step(Frame);
    }
    void TearDown() override { engine.reset(); }

    std::vector<GameObject*> Tagged(const std::string& tag) const {
        return engine->GetScene().FindAllWithTag(tag);
    }

    std::unique_ptr<Engine> engine;
    Stage* stage = nullptr;
};

}  // namespace

TEST_P(StageCatalogTest, CarriesWhatTheGameplayNeeds) {
    const StageRecipe& recipe = GetParam().recipe;
    EXPECT_EQ(stage->GetGameObject().name, recipe.data.name);
    EXPECT_NE(stage->stageCam, nullptr);
    EXPECT_NE(stage->spawner, nullptr);
    EXPECT_NE(stage->jumpEndTransform, nullptr);
    EXPECT_FALSE(stage->stagePaths.empty());
    EXPECT_LE(stage->stagePaths.size(), 3u);
    EXPECT_GT(stage->waterLevelGoal, 0.0f);
    EXPECT_GT(stage->levelReward, 0.0f);
    EXPECT_GT(stage->levelCompleteDelay, 0.0f);
    EXPECT_GT(stage->stageSpeedMulti, 0.0f);
    EXPECT_GT(stage->stageSpecificDropletScale, 0.0f);
    EXPECT_GE(stage->stageDropletMaterials.size(), 2u);
    EXPECT_FALSE(stage->stageSprite.empty());
    ASSERT_NE(stage->waterPlane, nullptr);
    ASSERT_NE(stage->waterFirstDropTransform, nullptr);
    ASSERT_NE(stage->waterGoalTransform, nullptr);
    // The surface rises from the empty mark to the goal mark as the pool fills.
    EXPECT_GT(stage->waterEndPos.y, stage->waterStartPos.y);
    EXPECT_EQ(Tagged("Water").size(), 1u);
    EXPECT_EQ(Tagged("JumpAnimTrigger").size(), 1u);
    // The completion decoration waits, hidden, for the full pool.
    ASSERT_NE(stage->stageCompleteParent, nullptr);
    EXPECT_FALSE(stage->stageCompleteParent->IsActiveSelf());
    ASSERT_NE(stage->stageCompleteAnim, nullptr);

    EXPECT_EQ(stage->isBonusStage, recipe.data.isBonusStage);
    if (stage->isBonusStage) {
        PlinkwellClips::Register();
        EXPECT_NE(VideoClipLibrary::Find(stage->bonusStageVideoClip), nullptr)
            << "no preview clip named " << stage->bonusStageVideoClip;
    } else {
        EXPECT_TRUE(stage->bonusStageVideoClip.empty());
    }
}

TEST_P(StageCatalogTest, EveryTracksJumpLandsInTheWater) {
    const Box water = BoxOf(*Tagged("Water").at(0));
    const glm::vec3 landing = stage->jumpEndTransform->GetPosition();
    for (PathCreator* path : stage->stagePaths) {
        SCOPED_TRACE(path->GetGameObject().name);
        const VertexPath& curve = path->GetPath();
        const glm::vec3 end =
            curve.GetPointAtDistance(curve.GetLength(), EndOfPathInstruction::Stop);

        // By the numbers: the time the jump takes to come back down to the water's top, and how
        // far across it can steer in that time.
        const float drop = end.y - water.max.y;
        const float airTime =
            (JumpImpulse + std::sqrt(JumpImpulse * JumpImpulse + 2.0f * Gravity * drop)) / Gravity;
        const float across = glm::length(glm::vec2(landing.x - end.x, landing.z - end.z));
        EXPECT_LT(across, SteerSpeed * airTime * 0.8f) << "the landing point is out of reach";
        EXPECT_TRUE(water.Contains({landing.x, water.max.y, landing.z}))
            << "the landing point is not over the water";

        // In the engine: a droplet run down the track lands in the water after jumping off.
        GameObject* object = engine->GetPool().Spawn(DropletTemplates::OrdinaryDroplet,
                                                     curve.GetPointAtDistance(0.0f),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(object, nullptr);
        WaterDroplet& droplet = *object->GetComponent<WaterDroplet>();
        droplet.StartNewPath(path, stage->stageSpeedMulti * 5.0f, stage->jumpEndTransform,
                             &stage->stageDropletMaterials);
        bool hasJumped = false;
        float secondsInAir = 0.0f;
        int frames = 0;
        for (; frames < 60 * 30 && object->IsActiveSelf(); ++frames) {
            engine->Step(Frame);
            if (object->IsActiveSelf() && droplet.currentPath == nullptr) {
                hasJumped = true;
                secondsInAir += Frame;
            }
        }
        EXPECT_FALSE(object->IsActiveSelf()) << "the droplet never reached the water";
        EXPECT_TRUE(hasJumped) << "the droplet entered the water while still on its track";
        EXPECT_GT(secondsInAir, 1.0f);
        EXPECT_LT(secondsInAir, airTime + 0.2f);
    }
}

TEST_P(StageCatalogTest, TracksKeepClearOfTheTriggerVolumes) {
    // A track through the water would pay droplets before they jump; one through the flip zone
    // would turn them over while they run. The droplet's own collider runs along the track.
    GameObject* probe = engine->GetPool().Spawn(DropletTemplates::OrdinaryDroplet, glm::vec3(0.0f),
                                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(probe, nullptr);
    const Collider& body = *probe->GetComponent<Collider>();
    std::vector<Box> triggers;
    for (const char* tag : {"Water", "JumpAnimTrigger"}) {
        for (GameObject* trigger : Tagged(tag)) {
            triggers.push_back(BoxOf(*trigger));
        }
    }
    for (PathCreator* path : stage->stagePaths) {
        const VertexPath& curve = path->GetPath();
        for (float d = 0.0f; d <= curve.GetLength(); d += 0.1f) {
            const glm::vec3 center =
                curve.GetPointAtDistance(d, EndOfPathInstruction::Stop) + body.center;
            for (const Box& box : triggers) {
                const glm::vec3 nearest = glm::clamp(center, box.min, box.max);
                EXPECT_GT(glm::distance(nearest, center), body.radius)
                    << path->GetGameObject().name << " at distance " << d;
            }
        }
    }
}

// On the reference screen, a tall phone with a notch, a phone on its side and a wide window: the
// bands are the same canvas heights from the safe area's edges, and the view widens or grows taller
// to keep the play between them.
TEST_P(StageCatalogTest, CameraShowsThePlayBetweenTheInterfaceBands) {
    const StageRecipe& recipe = GetParam().recipe;
    std::vector<glm::vec3> shown;
    for (PathCreator* path : stage->stagePaths) {
        const VertexPath& curve = path->GetPath();
        for (float d = 0.0f; d <= curve.GetLength(); d += 0.25f) {
            shown.push_back(curve.GetPointAtDistance(d, EndOfPathInstruction::Stop));
        }
    }
    // The pool's rim, all round, and the spawner's roof.
    const glm::vec3 c = recipe.pool.center;
    const glm::vec2 half = recipe.pool.innerSize * 0.5f + glm::vec2(0.3f);
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            shown.push_back(c + glm::vec3(sx * half.x, 0.0f, sz * half.y));
            shown.push_back(c + glm::vec3(sx * half.x, recipe.pool.depth, sz * half.y));
        }
    }
    shown.push_back(recipe.spawner + glm::vec3(0.0f, 2.2f, 0.0f));
    const ScreenShape shapes[] = {
        {540, 960, {}},
        {1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}},
        {2340, 1080, {0.0f, 63.0f, 132.0f, 132.0f}},
        {1920, 1080, {}},
    };
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Screen::SetShape(shape);
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        const ScreenShape::Insets& in = shape.safeInsets;
        const float scale = std::min((w - in.left - in.right) / RectTransform::kCanvasWidth,
                                     (h - in.top - in.bottom) / RectTransform::kCanvasHeight);
        const float bottom = (in.bottom + BottomBand * RectTransform::kCanvasHeight * scale) / h;
        const float top =
            1.0f - (in.top + (1.0f - TopBand) * RectTransform::kCanvasHeight * scale) / h;
        for (const glm::vec3& p : shown) {
            const glm::vec3 v = stage->stageCam->WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_TRUE(v.x > 0.03f && v.x < 0.97f && v.y > bottom && v.y < top)
                << "(" << p.x << ", " << p.y << ", " << p.z << ") shows at (" << v.x << ", " << v.y
                << ")";
        }
    }
    Screen::SetShape({});
}

TEST_P(StageCatalogTest, CompletionDecorationGrowsInWhenThePoolIsFull) {
    stage->StageComplete();
    GameObject& decoration = *stage->stageCompleteParent;
    EXPECT_TRUE(decoration.IsActiveInHierarchy());
    for (int i = 0; i < 90; ++i) {
        engine->Step(Frame);
    }
    EXPECT_NEAR(decoration.transform.localScale.x, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageCatalogTest, ::testing::ValuesIn(AllStages()), CaseName);

TEST(StageCatalog, HasTenNormalStagesThenThreeBonusStages) {
    const std::vector<StageRecipe> normal = StageCatalog::NormalRecipes();
    const std::vector<StageRecipe> bonus = StageCatalog::BonusRecipes();
    ASSERT_EQ(normal.size(), 10u);
    ASSERT_EQ(bonus.size(), 3u);
    std::vector<std::string> names;
    for (const StageRecipe& r : normal) {
        EXPECT_FALSE(r.data.isBonusStage) << r.data.name;
        names.push_back(r.data.name);
    }
    for (const StageRecipe& r : bonus) {
        EXPECT_TRUE(r.data.isBonusStage) << r.data.name;
        names.push_back(r.data.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name repeats";
    // Later stages ask for more water and pay more, and the tracks multiply.
    for (std::size_t i = 1; i < normal.size(); ++i) {
        EXPECT_GT(normal[i].data.waterLevelGoal, normal[i - 1].data.waterLevelGoal);
        EXPECT_GT(normal[i].data.levelReward, normal[i - 1].data.levelReward);
        EXPECT_GE(normal[i].tracks.size(), normal[i - 1].tracks.size());
    }
    EXPECT_EQ(normal.front().tracks.size(), 1u);
    EXPECT_EQ(normal.back().tracks.size(), 3u);
}
