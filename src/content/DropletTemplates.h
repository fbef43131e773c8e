// The pool templates of the core loop: the ordinary, chubby and (plain) special droplets, the
// splashes, the vanishing pop, the level-up icons and the money counter. The ordinary and chubby
// droplets wear the stage kit's droplet look, wired with WireDroplet.
#pragma once

#include <string>
#include <vector>

class GameObject;
class ObjectPool;
class Scene;
class WaterDroplet;

namespace DropletTemplates {

// The plain ordinary droplet's pool name.
inline constexpr const char* OrdinaryDroplet = "DropletBoy";
// The pool names of every ordinary droplet (the plain one first), the game's dropletTemplates:
// each wears its own headwear, and the stage's colours.
std::vector<std::string> OrdinaryDroplets();

// Registers every template above under its pool name.
void Register(ObjectPool& pool);

// The ordinary droplet with the kit's look (a bigger one for the chubby droplet).
GameObject& MakeLookedDroplet(Scene& scene, const std::string& name, bool isChubby);

// A working droplet with no look: rigid body, collider, animator, the WaterDroplet and its
// children "MeshBoy", "Sunglasses", "Shoes", "Backpack", "SpeedLines", "SpeedBonusIcon",
// "SpawnSplash".
GameObject& MakeDroplet(Scene& scene, const std::string& name, bool isChubby);
// Adds the WaterDroplet to a droplet root and points its fields at the children named as above
// (those missing stay unset).
WaterDroplet& WireDroplet(GameObject& root, bool isChubby);

}  // namespace DropletTemplates
