/*
 * Assembles a stage piece by piece: MakeRoot creates the root with its settings, then the Add
 * functions hang parts under it and record paths, spawner, camera and water in the Stage's fields.
 * New parts are placed in local coordinates, which equal world coordinates only while the root is
 * at the origin, unturned and unscaled. Parts that already exist come in through Adopt. Plain
 * markers and triggers are not recorded in the Stage, so the caller has to use the returned
 * reference.
 */
#include "content/StageBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "gameplay/Stage.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"

namespace StageBuilder {

Stage& MakeRoot(Scene& scene, const StageData& data) {
    GameObject& root = scene.CreateObject(data.name.empty() ? "Stage" : data.name);
    Stage& stage = root.AddComponent<Stage>();
    ApplyData(stage, data);
    return stage;
}

// Copies settings only and leaves parts such as stagePaths and waterPlane alone, so it can also be
// run on a stage already built. A setting added to StageData must be copied here too, or the stage
// will not get it.
void ApplyData(Stage& stage, const StageData& data) {
    stage.waterLevelGoal = data.waterLevelGoal;
    stage.levelReward = data.levelReward;
    stage.isBonusStage = data.isBonusStage;
    stage.levelCompleteDelay = data.levelCompleteDelay;
    stage.stageSpeedMulti = data.stageSpeedMulti;
    stage.stageSpecificDropletScale = data.stageSpecificDropletScale;
    stage.bonusStageVideoClip = data.bonusStageVideoClip;
    stage.stageSprite = data.stageSprite;
}

GameObject& Adopt(Stage& stage, GameObject& part) {
    part.transform.SetParent(&stage.GetTransform(), true);
    return part;
}

PathCreator& AddPath(Stage& stage, Scene& scene, const std::string& name,
                     const std::vector<glm::vec3>& points) {
    GameObject& object = scene.CreateObject(name, &stage.GetTransform());
    PathCreator& path = object.AddComponent<PathCreator>();
    // The stage root sits at the origin while it is built, so local points are world points.
    path.controlPoints = points;
    // Both overloads append to this list, so paths stand in the order they were added.
    stage.stagePaths.push_back(&path);
    return path;
}

void AddPath(Stage& stage, PathCreator& path) {
    Adopt(stage, path.GetGameObject());
    stage.stagePaths.push_back(&path);
}

Transform& AddMarker(Stage& stage, Scene& scene, const std::string& name,
                     const glm::vec3& position) {
    GameObject& object = scene.CreateObject(name, &stage.GetTransform());
    object.transform.localPosition = position;
    return object.transform;
}

GameObject& AddTrigger(Stage& stage, Scene& scene, const std::string& name, const std::string& tag,
                       const glm::vec3& center, const glm::vec3& size) {
    GameObject& object = scene.CreateObject(name, &stage.GetTransform());
    object.tag = tag;
    object.transform.localPosition = center;
    Collider& collider = object.AddComponent<Collider>();
    collider.isTrigger = true;
    collider.shape = ColliderShape::Box;
    collider.size = size;
    return object;
}

Animator& AddSpawner(Stage& stage, Scene& scene, const glm::vec3& position) {
    GameObject& object = scene.CreateObject("Spawner", &stage.GetTransform());
    object.transform.localPosition = position;
    Animator& animator = object.AddComponent<Animator>();
    // There is one spawner slot: a second call makes another object and points the stage at that
    // one, while the first stays in the scene.
    stage.spawner = &animator;
    return animator;
}

Camera& AddCamera(Stage& stage, Scene& scene, const glm::vec3& position, const glm::vec3& lookAt,
                  float fieldOfView) {
    GameObject& object = scene.CreateObject("StageCamera", &stage.GetTransform());
    object.transform.localPosition = position;
    const glm::vec3 direction = lookAt - position;
    // When position and lookAt coincide there is no direction to normalise, so the camera keeps
    // its default rotation.
    if (glm::dot(direction, direction) > 0.0f) {
        object.transform.localRotation =
            glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
    }
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    stage.stageCam = &camera;
    return camera;
}

// Only x and z of center are used; the heights come from the other two arguments. With center (2,
// 9, 5) and heights 0 and 4, the markers stand at (2, 0, 5) and (2, 4, 5).
void AddWater(Stage& stage, Scene& scene, GameObject* surface, const glm::vec3& center,
              float emptyHeight, float fullHeight) {
    // A surface made here is a bare transform with no renderer, placed at emptyHeight. One passed
    // in is given no new position.
    if (surface == nullptr) {
        surface = &scene.CreateObject("WaterPlane", &stage.GetTransform());
        surface->transform.localPosition = {center.x, emptyHeight, center.z};
    } else {
        Adopt(stage, *surface);
    }
    stage.waterPlane = &surface->transform;
    stage.waterFirstDropTransform =
        &AddMarker(stage, scene, "WaterFirstDrop", {center.x, emptyHeight, center.z});
    stage.waterGoalTransform =
        &AddMarker(stage, scene, "WaterGoal", {center.x, fullHeight, center.z});
}

}  // namespace StageBuilder
