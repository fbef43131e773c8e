// The game's droplet character in 2D, for the video clips: body, eyes, smile and cheeks, facing
// the viewer.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/VectorDrawList.h"

namespace DropletFigure {
// squash > 0 flattens it (landing), < 0 stretches it (falling); blink 1 closes its eyes.
void Draw(VectorDrawList& out, glm::vec2 center, float height, glm::vec4 bodyColor,
          float squash = 0.0f, float blink = 0.0f);
}  // namespace DropletFigure
