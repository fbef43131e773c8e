#include "gameplay/TestStage.h"

#include <vector>

#include "content/SceneKit.h"
#include "content/StageBuilder.h"
#include "gameplay/Stage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

// World units, Y up. A droplet leaves a path's end with an impulse of 10 up and steers toward the
// landing point at 2.5 units/s: the landing point lies 1.6 units from each path's end, and the
// water trigger's top (y 0.5) is 1.3 units below them, so the droplet drops into it about 2.2 s
// after the jump.
struct TestStageLayout {
    std::vector<glm::vec3> leftPath;
    std::vector<glm::vec3> rightPath;
    glm::vec3 spawner;
    glm::vec3 landing;
    glm::vec3 waterTriggerCenter;
    glm::vec3 waterTriggerSize;
    glm::vec3 jumpAnimTriggerCenter;
    glm::vec3 jumpAnimTriggerSize;
    glm::vec3 waterCenter;
    float waterEmptyHeight;
    float waterFullHeight;
    glm::vec3 cameraPosition;
    glm::vec3 cameraLookAt;
    float cameraFieldOfView;
};

const TestStageLayout Layout{
    {{0.0f, 3.0f, -7.0f}, {-1.5f, 2.7f, -5.0f}, {-1.6f, 2.2f, -2.5f}, {-0.6f, 1.8f, -0.5f}},
    {{0.0f, 3.0f, -7.0f}, {1.5f, 2.7f, -5.0f}, {1.6f, 2.2f, -2.5f}, {0.6f, 1.8f, -0.5f}},
    {0.0f, 3.0f, -7.0f},
    {0.0f, 0.3f, 1.0f},
    {0.0f, -0.5f, 1.0f},
    {4.0f, 2.0f, 4.0f},
    {0.0f, 6.6f, 0.5f},
    {4.0f, 1.0f, 4.0f},
    {0.0f, 0.0f, 1.0f},
    -0.8f,
    0.3f,
    {0.0f, 9.0f, -15.0f},
    {0.0f, 2.0f, 0.0f},
    60.0f,
};

// The droplet bodies of this stage: body and accent.
const std::vector<Material> DropletMaterials{
    Material::MakeLit(SceneKit::Palette::DropletBlue),
    Material::MakeLit(SceneKit::Palette::DropletAccent),
};

}  // namespace

namespace TestStage {

GameObject& Build(Scene& scene, const StageData& data) {
    Stage& stage = StageBuilder::MakeRoot(scene, data);
    StageBuilder::AddPath(stage, scene, "PathLeft", Layout.leftPath);
    StageBuilder::AddPath(stage, scene, "PathRight", Layout.rightPath);
    StageBuilder::AddSpawner(stage, scene, Layout.spawner);
    stage.jumpEndTransform = &StageBuilder::AddMarker(stage, scene, "JumpEnd", Layout.landing);
    StageBuilder::AddTrigger(stage, scene, "WaterTrigger", "Water", Layout.waterTriggerCenter,
                             Layout.waterTriggerSize);
    StageBuilder::AddTrigger(stage, scene, "JumpAnimTrigger", "JumpAnimTrigger",
                             Layout.jumpAnimTriggerCenter, Layout.jumpAnimTriggerSize);
    StageBuilder::AddWater(stage, scene, nullptr, Layout.waterCenter, Layout.waterEmptyHeight,
                           Layout.waterFullHeight);
    StageBuilder::AddCamera(stage, scene, Layout.cameraPosition, Layout.cameraLookAt,
                            Layout.cameraFieldOfView);
    stage.stageDropletMaterials = DropletMaterials;
    return stage.GetGameObject();
}

StageTemplate Make(const StageData& data) {
    return StageTemplate{data, [data](Scene& scene) -> GameObject& { return Build(scene, data); }};
}

}  // namespace TestStage
