// The game's droplet body as a mesh: a round-bottomed teardrop standing on y = 0, width
// 2 * radius, tip at height. Sub-mesh 0 is the body; sub-mesh 1 the accent (two little feet and
// rosy cheek patches on the +Z face). Built from the engine's lathe and spheres.
#pragma once

#include "platform/render/Mesh.h"

namespace DropletBody {
// How finely the body is built: around and up the teardrop, and around and up its small round
// parts (feet and cheeks). With a ring error above 0 the rings up the
// teardrop are as few as keep its outline within that share of its height of the true curve, placed
// where it bends, and `rings` is not used.
struct Detail {
    int segments = 28, rings = 20;
    int partSegments = 12, partRings = 8;
    float ringError = 0.0f;
    // Cheeks as lenses of that many segments facing out of the face (MeshFactory::Lens), which
    // show the same patch with a few big triangles.
    bool hasLensCheeks = false;
    int lensSegments = 8;
};
Mesh Make(float radius, float height, const Detail& detail);
// The small parts get detail in proportion to the body's (12 by 8 at the default).
Mesh Make(float radius, float height, int segments = 28, int rings = 20);
// The body's distance from its axis at a height (0..height), for placing faces and gear.
float RadiusAt(float radius, float height, float y);
}  // namespace DropletBody
