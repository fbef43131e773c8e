// Builders shared by the stages: ground, tracks along paths, pools with water and triggers,
// trees, rocks, grass, fences, the spawner, the droplet template, the splash, camera and lights.
// Each returns the root object it made; call them inside a scene batch or a template.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"

class GameObject;
struct Mesh;
class MeshRenderer;
class Scene;
class Transform;

namespace SceneKit {

// Friendly colours shared by the stages.
namespace Palette {
inline constexpr glm::vec4 Grass{0.49f, 0.80f, 0.35f, 1.0f};
inline constexpr glm::vec4 GrassDark{0.33f, 0.65f, 0.27f, 1.0f};
inline constexpr glm::vec4 Soil{0.72f, 0.52f, 0.36f, 1.0f};
inline constexpr glm::vec4 Stone{0.78f, 0.78f, 0.82f, 1.0f};
inline constexpr glm::vec4 Wood{0.80f, 0.56f, 0.34f, 1.0f};
inline constexpr glm::vec4 Leaf{0.36f, 0.75f, 0.32f, 1.0f};
inline constexpr glm::vec4 TrackBlue{0.98f, 0.93f, 0.80f, 1.0f};
inline constexpr glm::vec4 RailPink{1.0f, 0.55f, 0.62f, 1.0f};
inline constexpr glm::vec4 DropletBlue{0.30f, 0.68f, 1.0f, 1.0f};
inline constexpr glm::vec4 DropletAccent{0.18f, 0.45f, 0.95f, 1.0f};
inline constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace Palette

struct TrackStyle {
    float width = 0.8f;
    float thickness = 0.12f;
    glm::vec4 color = Palette::TrackBlue;
    glm::vec4 railColor = Palette::RailPink;
    float railRadius = 0.07f;
    float supportSpacing = 2.0f;  // posts down to the ground, 0 for none
    float groundHeight = 0.0f;
};

struct PoolStyle {
    float cornerRadius = 1.2f;
    float wallThickness = 0.28f;
    glm::vec4 wallColor{0.97f, 0.76f, 0.52f, 1.0f};
    glm::vec4 rimColor{0.96f, 0.96f, 1.0f, 1.0f};
    glm::vec4 floorColor{0.55f, 0.85f, 0.95f, 1.0f};
};

// What MakePool made: the basin root, the water sheet (moved with the level), the "Water"
// trigger, and the marks of the surface at level 0 and at the goal.
struct PoolParts {
    GameObject* root = nullptr;
    GameObject* waterPlane = nullptr;
    GameObject* waterTrigger = nullptr;
    Transform* firstDrop = nullptr;
    Transform* goal = nullptr;
};

struct DropletLook {
    glm::vec4 body = Palette::DropletBlue;
    glm::vec4 accent = Palette::DropletAccent;
    float height = 0.9f;
};

struct LightRig {
    glm::vec3 sunEuler{50.0f, -30.0f, 0.0f};  // degrees
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    glm::vec3 pointPosition{0.0f, 4.0f, -2.0f};
    glm::vec3 pointColor{1.0f, 0.85f, 0.6f};
    float pointIntensity = 0.6f;
    float pointRange = 12.0f;
};

Material Lit(const glm::vec4& color, float smoothness = 0.25f);
Material Unlit(const glm::vec4& color);
// A part worn on a body (face, headwear) wears `distant` from the size at which the body wears
// its distant mesh, and `far` (where given) from the size at which it wears its far one: its
// own thresholds are the body's, in proportion to their heights.
void WearDistantWith(MeshRenderer& part, std::shared_ptr<const Mesh> distant,
                     const MeshRenderer& body, std::shared_ptr<const Mesh> far = nullptr);

// The ground: a wide, gently lumpy field at y = 0 in tiles. What lies inside the `hidden`
// outlines (convex, in the ground's X and Z: the footprints of opaque props standing on it, such
// as the pool's basin) is cut away, as it could never be seen and would show through them.
GameObject& MakeGround(Scene& scene, const glm::vec2& size, const glm::vec4& color = Palette::Grass,
                       const std::vector<std::vector<glm::vec2>>& hidden = {});
// A track along world points: a PathCreator with those points and the drawn strip, rails and
// posts. The object is at the origin, so the path's points are the given ones.
GameObject& MakeTrack(Scene& scene, const std::string& name, const std::vector<glm::vec3>& points,
                      const TrackStyle& style = {});
// A pool whose inner floor is centred at `center` (its y the floor height).
PoolParts MakePool(Scene& scene, const glm::vec3& center, const glm::vec2& innerSize, float depth,
                   float goalFraction = 0.8f, const PoolStyle& style = {});
// A box trigger volume with a tag.
GameObject& MakeTrigger(Scene& scene, const std::string& name, const std::string& tag,
                        const glm::vec3& center, const glm::vec3& size,
                        Transform* parent = nullptr);
GameObject& MakeTree(Scene& scene, const glm::vec3& position, float scale = 1.0f,
                     const glm::vec4& leafColor = Palette::Leaf);
GameObject& MakeRock(Scene& scene, const glm::vec3& position, float radius, std::uint32_t seed,
                     const glm::vec4& color = Palette::Stone);
GameObject& MakeGrassTuft(Scene& scene, const glm::vec3& position, float scale, std::uint32_t seed,
                          const glm::vec4& color = Palette::GrassDark);
GameObject& MakeFlower(Scene& scene, const glm::vec3& position, const glm::vec4& petalColor);
// Posts at each point joined by two rails.
GameObject& MakeFence(Scene& scene, const std::vector<glm::vec3>& points,
                      const glm::vec4& color = Palette::Wood);
// A round spawner house with an Animator that bulges on the trigger "bulge".
GameObject& MakeSpawner(Scene& scene, const glm::vec3& position, const glm::vec4& color);
GameObject& MakeCamera(Scene& scene, const glm::vec3& position, const glm::vec3& lookAt,
                       float fieldOfView);
void MakeLights(Scene& scene, const LightRig& rig = {});
// A little billboard on two posts playing a video clip on its face (toward -Z, turned by yaw
// degrees); its render texture is shared by every billboard of the clip.
GameObject& MakeVideoBillboard(Scene& scene, const glm::vec3& position, const glm::vec2& size,
                               const std::string& clipName, float yawDegrees = 0.0f);
// A puffy cloud of white spheres for the sky behind a stage.
GameObject& MakeCloud(Scene& scene, const glm::vec3& position, float scale = 1.0f);
// The droplet: root tagged "Player" (Rigidbody, sphere Collider, Animator) with children "MeshBoy"
// (body of two materials, eyes, smile), "Sunglasses", "Shoes", "Backpack" (hidden), "SpeedLines"
// (particles), "SpeedBonusIcon" (hidden) and "SpawnSplash". The animator's motion plays the run,
// the jumps (integer "jumpAnim": 0, 1 plain, 2 pirouette, 3 backflip, 4 frontflip) and the pop.
GameObject& MakeDropletTemplate(Scene& scene, const std::string& name, const DropletLook& look);
// A one-shot splash: ParticleSystem burst that returns itself to the pool when done.
GameObject& MakeSplashTemplate(Scene& scene, const std::string& name, const glm::vec4& color);

}  // namespace SceneKit
