// The game's icon: the ordinary droplet, close up and lit as in the stages, over an empty
// background that the desktop program renders once over black and once over white.
#pragma once

class Scene;

namespace IconScene {
void Build(Scene& scene);
}  // namespace IconScene
