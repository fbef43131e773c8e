// The pool templates of the special droplets and the golden shower: the golden, big and speed
// droplets (an ordinary droplet with its BonusDroplet part and its own look), the golden burst
// "GoldExplode" and the cash pickup "Cash".
#pragma once

#include <glm/glm.hpp>

#include "droplets/BonusDropletType.h"

class BonusDroplet;
class GameObject;
class ObjectPool;
class Scene;

namespace SpecialDropletParts {

// Registers "DropletBoy-GoldenBoy Variant", "ChubbyBoyRV", "SpeedBoyRV" (the kit's droplet in
// the kind's colours, wired as the core droplet is, with its special part), "GoldExplode" and
// "Cash". Call it after DropletTemplates::Register: it replaces the plain droplets registered
// there under those names.
void Register(ObjectPool& pool);

// The touch target of a special droplet, in reference-canvas units: 48 density-independent
// pixels (about 9 mm) on a 1080-wide phone of three pixels to the dp, 72 pixels in the 540-wide
// window.
inline constexpr float TouchTargetSize = 144.0f;

// The body colour of a special droplet of the kind.
glm::vec4 BodyColor(BonusDropletType type);

// Gives a droplet root that already carries its WaterDroplet the part of the special kind and the
// kind's look (a body under "MeshBoy", or the existing body recoloured).
BonusDroplet& MakeSpecial(GameObject& droplet, BonusDropletType type);

GameObject& MakeGoldExplode(Scene& scene);
GameObject& MakeCash(Scene& scene);

}  // namespace SpecialDropletParts
