// One level's scene record: the paths droplets run, the spawner, the pool of water with its goal,
// the camera, the reward and the decoration shown on completion. Built from a StageTemplate.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenHandle.h"

class Animator;
class Camera;
class GameObject;
class GrassPhysics;
class PathCreator;
class Transform;

class Stage : public Component {
public:
    std::vector<PathCreator*> stagePaths;
    Transform* jumpEndTransform = nullptr;
    Animator* spawner = nullptr;
    float waterLevelGoal = 0.0f;
    Transform* waterPlane = nullptr;
    Transform* waterFirstDropTransform = nullptr;
    Transform* waterGoalTransform = nullptr;
    Camera* stageCam = nullptr;
    float levelReward = 0.0f;
    bool isBonusStage = false;
    std::string bonusStageVideoClip;  // clip name; empty for none
    GameObject* stageCompleteParent = nullptr;
    Animator* stageCompleteAnim = nullptr;
    float levelCompleteDelay = 0.0f;
    float stageSpeedMulti = 1.0f;
    std::vector<Material> stageDropletMaterials;  // the first two dress ordinary droplets
    std::string stageSprite;                      // picture name for the world menu
    glm::vec3 waterStartPos{0.0f};
    glm::vec3 waterEndPos{0.0f};
    float stageSpecificDropletScale = 1.0f;
    GrassPhysics* grassPhysics = nullptr;
    Camera* greyScaler = nullptr;  // the camera whose grey-scale weight fades as the water rises
    int pathNum = 0;

    void Awake() override;
    void OnEnable() override;

    // Moves the water surface to the height of that level over the given seconds; level 0 or
    // below leaves it where the template put it.
    void UpdateWaterLevel(float newWaterLevel, float waterSpeed);
    // The next path of the rotation (the second one first); null for a stage without paths.
    PathCreator* GetNextPath();
    void StageComplete();

private:
    // Landings come faster than the surface animates; each new height replaces the last.
    TweenHandle waterTween;
};
