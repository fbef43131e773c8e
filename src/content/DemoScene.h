// The demo stage: the first stage's skeleton built from SceneKit, with droplets running two
// tracks from the spawner, jumping into the pool and splashing, a rising water surface, a title,
// a money counter and a boost button. Its layout and tuning are tables at the top of the .cpp.
#pragma once

class ObjectPool;
class Scene;

namespace DemoScene {
inline constexpr const char* DropletPoolName = "DropletBoy-Demo";
inline constexpr const char* SplashPoolName = "DropletSplash";

void RegisterTemplates(ObjectPool& pool);
void Build(Scene& scene);
}  // namespace DemoScene
