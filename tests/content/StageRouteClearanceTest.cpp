// The droplets' road on screen against the interface, for every stage: each track and jump run by
// an ordinary and a big special droplet, their drawn size projected through the stage's camera onto
// the 1080x1920 reference canvas, must stay clear of the timed offers where they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/InterfaceLayout.h"
#include "content/SpecialDropletParts.h"
#include "content/StageCatalog.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// The offers breathe by 4 % and a droplet's outline, eyes and shadow reach a little past its body.
constexpr float Margin = 12.0f;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Rect Grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The canvas rectangle of a widget with everything drawn under it (captions reach below a disc).
Rect Footprint(const GameObject& widget) {
    Rect all = widget.GetComponent<RectTransform>()->GetCanvasRect();
    std::vector<RectTransform*> parts;
    widget.GetComponentsInChildren<RectTransform>(parts);
    for (const RectTransform* part : parts) {
        all = Union(all, part->GetCanvasRect());
    }
    return all;
}

struct Offer {
    std::string name;
    Rect footprint;
};

// The offers as they stand once slid in, on the reference canvas.
void ShownOffers(std::vector<Offer>& offers) {
    Scene scene;
    UIManager& ui = InterfaceLayout::Build(scene);
    const std::pair<GameObject*, Transform*> shown[] = {
        {ui.doubleMoneyButton, ui.doubleMoneyAdEnd},
        {ui.dualAdButton, ui.dualAdEnd},
    };
    for (const auto& [button, end] : shown) {
        // The shown place has the button's anchors: slid in, the button stands on it.
        const RectTransform& place = *end->GetGameObject().GetComponent<RectTransform>();
        RectTransform& rect = *button->GetComponent<RectTransform>();
        ASSERT_EQ(rect.anchorMin, place.anchorMin);
        rect.anchoredPosition = place.anchoredPosition;
        offers.push_back({button->name, Footprint(*button)});
    }
}

// The screen rectangle of every mesh drawn on the droplet's body, through the camera.
Rect DrawnRect(const GameObject& droplet, const Camera& camera) {
    std::vector<MeshRenderer*> renderers;
    droplet.GetComponentsInChildren<MeshRenderer>(renderers);
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->IsActiveAndEnabled() || !renderer->isVisible || !renderer->mesh) {
            continue;
        }
        const glm::mat4 model = renderer->GetTransform().LocalToWorld();
        const glm::vec3& a = renderer->mesh->boundsMin;
        const glm::vec3& b = renderer->mesh->boundsMax;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y,
                                  corner & 4 ? b.z : a.z};
            const glm::vec3 screen =
                camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(local, 1.0f)));
            low = glm::min(low, glm::vec2(screen));
            high = glm::max(high, glm::vec2(screen));
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

class StageRouteClearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        GameplayManager::Instance = &gm;
        templates = StageCatalog::NormalStages();
        for (const StageTemplate& stage : StageCatalog::BonusStages()) {
            templates.push_back(stage);
        }
    }
    void TearDown() override {
        engine.reset();
        GameplayManager::Instance = nullptr;
        RenderSettings::Reset();
        Time::Reset();
    }

    Stage& Load(const StageTemplate& stage) {
        engine.reset();
        engine = std::make_unique<Engine>();
        DropletTemplates::Register(engine->GetPool());
        SpecialDropletParts::Register(engine->GetPool());
        GameObject* built = nullptr;
        engine->LoadScene([&](Scene& scene) {
            built =
                &scene.Instantiate(stage.build, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        });
        Stage* loaded = built->GetComponent<Stage>();
        gm.mainCam = loaded->stageCam;
        return *loaded;
    }

    // Runs a droplet of the template along the track and its jump into the pool, handing `see`
    // its drawn rectangle each frame until it lands.
    template <class See>
    void Run(Stage& stage, PathCreator& path, const char* droplet, See&& see) {
        GameObject* object = engine->GetPool().Spawn(
            droplet, path.GetPath().GetPointAtDistance(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(object, nullptr);
        WaterDroplet& runner = *object->GetComponent<WaterDroplet>();
        runner.StartNewPath(&path, stage.stageSpeedMulti * 5.0f, stage.jumpEndTransform,
                            &stage.stageDropletMaterials);
        bool hasJumped = false;
        for (int frame = 0; frame < 60 * 30 && object->IsActiveSelf(); ++frame) {
            engine->Step(Frame);
            hasJumped = hasJumped || runner.isJumping;
            if (hasJumped && !runner.isJumping) {
                break;  // in the water
            }
            see(DrawnRect(*object, *stage.stageCam), runner.isJumping);
        }
        EXPECT_TRUE(hasJumped) << droplet << " never reached the end of "
                               << path.GetGameObject().name;
        engine->GetPool().Despawn(*object);
    }

    GameplayManager gm;
    std::vector<StageTemplate> templates;
    std::unique_ptr<Engine> engine;
};

const char* const Runners[] = {DropletTemplates::OrdinaryDroplet, "ChubbyBoyRV"};

}  // namespace

TEST_F(StageRouteClearanceTest, NoOfferCoversTheDropletsRoadOnAnyStage) {
    std::vector<Offer> offers;
    ShownOffers(offers);
    ASSERT_EQ(offers.size(), 2u);
    for (const StageTemplate& stageTemplate : templates) {
        SCOPED_TRACE(stageTemplate.data.name);
        Stage& stage = Load(stageTemplate);
        ASSERT_FALSE(stage.stagePaths.empty());
        for (PathCreator* path : stage.stagePaths) {
            for (const char* runner : Runners) {
                int covered = 0;
                Rect first;
                Run(stage, *path, runner, [&](const Rect& drawn, bool) {
                    for (const Offer& offer : offers) {
                        if (Overlap(Grow(drawn, Margin), offer.footprint)) {
                            first = covered++ == 0 ? drawn : first;
                        }
                    }
                });
                EXPECT_EQ(covered, 0)
                    << runner << " on " << path->GetGameObject().name << " runs under an offer "
                    << covered << " frames, first at " << first.x << ", " << first.y << " ("
                    << first.width << " by " << first.height << ")";
            }
        }
    }
}
