// Puts a stage together inside its template: the root object with a Stage component filled from a
// StageData, and the parts (paths, spawner, landing point, water, camera) attached under it. The
// test stage and the game's stages build the same structure through it; parts made by other kits
// are adopted as children, keeping their place in the world.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "gameplay/StageData.h"

class Animator;
class Camera;
class GameObject;
class PathCreator;
class Scene;
class Stage;
class Transform;

namespace StageBuilder {

// The root, named after the stage, carrying the Stage with the data's values.
Stage& MakeRoot(Scene& scene, const StageData& data);
// Copies the plain values onto a stage.
void ApplyData(Stage& stage, const StageData& data);

// Makes `part` a child of the stage root, where it stands in the world.
GameObject& Adopt(Stage& stage, GameObject& part);

// A bare path through world points (no track drawn), appended to the stage's paths.
PathCreator& AddPath(Stage& stage, Scene& scene, const std::string& name,
                     const std::vector<glm::vec3>& points);
// Appends a path made elsewhere (its object is adopted).
void AddPath(Stage& stage, PathCreator& path);
// An empty marker object at a world position.
Transform& AddMarker(Stage& stage, Scene& scene, const std::string& name,
                     const glm::vec3& position);
// A box trigger volume with a tag ("Water", "JumpAnimTrigger").
GameObject& AddTrigger(Stage& stage, Scene& scene, const std::string& name, const std::string& tag,
                       const glm::vec3& center, const glm::vec3& size);
// A spawner object with an animator that takes the "bulge" trigger; becomes stage.spawner.
Animator& AddSpawner(Stage& stage, Scene& scene, const glm::vec3& position);
// A camera looking at a point; becomes stage.stageCam.
Camera& AddCamera(Stage& stage, Scene& scene, const glm::vec3& position, const glm::vec3& lookAt,
                  float fieldOfView);
// The water: the surface object that moves with the level and the marks of the surface at level
// 0 and at the goal, all at `center` (x, z) with the two heights.
void AddWater(Stage& stage, Scene& scene, GameObject* surface, const glm::vec3& center,
              float emptyHeight, float fullHeight);

}  // namespace StageBuilder
