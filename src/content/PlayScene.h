// The game's one play scene: the pool templates it spawns from and the builder of its objects.
#pragma once

class ObjectPool;
class Scene;

namespace PlayScene {
// Registers every pool template; called once per launch.
void RegisterTemplates(ObjectPool& pool);
// Builds the scene's objects; called at start and at every reload.
void Build(Scene& scene);
}  // namespace PlayScene
