// The droplets' road on screen against the interface, for every stage: each track and jump run by
// droplets, their drawn size projected through the stage's camera onto the 1080x1920 reference
// canvas, must stay clear of the timed offers where they show, and a special droplet passing the
// water bar must be drawn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/DropletTemplates.h"
#include "content/InterfaceLayout.h"
#include "content/LoneStageTest.h"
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
#include "platform/render/UiPainter.h"
#include "platform/render/VectorDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiSystem.h"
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

Rect ShapeRect(const VectorShape& shape) {
    if (shape.kind == VectorShape::Kind::Segment || shape.kind == VectorShape::Kind::Triangle) {
        const glm::vec2 low = glm::min(shape.a, glm::min(shape.b, shape.c));
        const glm::vec2 high = glm::max(shape.a, glm::max(shape.b, shape.c));
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    return {shape.center.x - shape.size.x * 0.5f, shape.center.y - shape.size.y * 0.5f,
            shape.size.x, shape.size.y};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The water bar as drawn on the reference canvas (screen and canvas agree here): the bar itself,
// where special droplets are drawn again over it, and what is drawn over them there after all.
struct WaterBarDrawing {
    Rect bar;
    std::vector<Rect> windows;  // where raised meshes are drawn again
    std::vector<Rect> over;     // shapes drawn after a window, over the bar
};

void DrawWaterBar(WaterBarDrawing& drawing) {
    Scene scene;
    UIManager& ui = InterfaceLayout::Build(scene);
    drawing.bar =
        ui.waterLevelSlider->GetGameObject().GetComponent<RectTransform>()->GetCanvasRect();
    std::vector<UiDrawItem> items;
    const UiSystem system;
    system.CollectDrawList(scene, items);
    VectorDrawList list;
    UiPainter::AppendUi(items, list);
    std::size_t first = list.shapes.size();
    for (const VectorDrawList::MeshWindow& window : list.meshWindows) {
        const Rect rect{window.rect.x, window.rect.y, window.rect.z - window.rect.x,
                        window.rect.w - window.rect.y};
        if (Overlap(rect, drawing.bar)) {
            drawing.windows.push_back(rect);
            first = std::min(first, window.at);
        }
    }
    for (std::size_t i = first; i < list.shapes.size(); ++i) {
        const Rect shape = ShapeRect(list.shapes[i]);
        if (Overlap(shape, drawing.bar)) {
            drawing.over.push_back(shape);
        }
    }
}

// The screen rectangle of every mesh drawn on the droplet, through the camera.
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
        // Every fourth vertex: the outline to within a pixel or two, at a quarter of the work.
        const std::vector<glm::vec3>& positions = renderer->mesh->positions;
        for (std::size_t i = 0; i < positions.size(); i += 4) {
            const glm::vec3& local = positions[i];
            const glm::vec3 screen =
                camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(local, 1.0f)));
            low = glm::min(low, glm::vec2(screen));
            high = glm::max(high, glm::vec2(screen));
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

class StageRouteClearanceTest : public LoneStageTest {
protected:
    StageRouteClearanceTest() : LoneStageTest(1080, 1920) {}
    void RegisterTemplates(ObjectPool& pool) override {
        LoneStageTest::RegisterTemplates(pool);
        SpecialDropletParts::Register(pool);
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
};

const char* const Runners[] = {DropletTemplates::OrdinaryDroplet, "ChubbyBoyRV"};
const char* const SpecialDroplets[] = {"DropletBoy-GoldenBoy Variant", "ChubbyBoyRV", "SpeedBoyRV"};

bool IsRaised(const GameObject& droplet) {
    std::vector<MeshRenderer*> renderers;
    droplet.GetComponentsInChildren<MeshRenderer>(renderers);
    return !renderers.empty() &&
           std::all_of(renderers.begin(), renderers.end(),
                       [](const MeshRenderer* renderer) { return renderer->staysOverInterface; });
}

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

// Every stage's jumps rise past the water bar (the jump's height is the droplets' own), so the bar
// must not hide a special droplet there: it is drawn again over the bar, and nothing drawn after it
// covers the part of the bar it passes.
TEST_F(StageRouteClearanceTest, SpecialDropletsAreDrawnOverTheWaterBarOnEveryStage) {
    WaterBarDrawing drawing;
    DrawWaterBar(drawing);
    ASSERT_FALSE(drawing.windows.empty()) << "special droplets are drawn under the whole water bar";
    int framesPastTheBar = 0;
    for (const StageTemplate& stageTemplate : templates) {
        SCOPED_TRACE(stageTemplate.data.name);
        Stage& stage = Load(stageTemplate);
        for (PathCreator* path : stage.stagePaths) {
            for (const char* special : SpecialDroplets) {
                int hidden = 0;
                std::string how;
                Run(stage, *path, special, [&](const Rect& drawn, bool) {
                    if (!Overlap(drawn, drawing.bar)) {
                        return;
                    }
                    ++framesPastTheBar;
                    const bool isInWindow = std::any_of(
                        drawing.windows.begin(), drawing.windows.end(),
                        [&](const Rect& window) { return Inside(drawing.bar, window); });
                    const bool isCovered =
                        std::any_of(drawing.over.begin(), drawing.over.end(),
                                    [&](const Rect& shape) { return Overlap(drawn, shape); });
                    if (!isInWindow || isCovered) {
                        how = isCovered ? "covered by a shape drawn after it" : "outside a window";
                        ++hidden;
                    }
                });
                EXPECT_EQ(hidden, 0)
                    << special << " on " << path->GetGameObject().name
                    << " is hidden by the water bar " << hidden << " frames: " << how;
            }
        }
    }
    EXPECT_GT(framesPastTheBar, 0) << "no special droplet passed the bar: the check saw nothing";
    // And the droplets are drawn again at all.
    Load(templates.front());
    for (const char* special : SpecialDroplets) {
        GameObject* droplet =
            engine->GetPool().Spawn(special, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(droplet, nullptr);
        EXPECT_TRUE(IsRaised(*droplet)) << special << " is drawn only in the scene, under the bar";
    }
}
