/*
 * Turns Prop records into scene objects made of simple shapes. Make picks a builder by the prop's
 * kind; a typical builder places a root object, paints and merges its parts into one mesh, and
 * hands that to a renderer, with child objects, PropMotion or particle systems where something
 * glows or moves. Random variation comes from a hash of the prop's position, so a stage looks the
 * same each time it is built, while moving a prop can change its look. The objects are created
 * without a parent, and the caller attaches them. MakeRainbow and MakeConfetti serve the
 * completion decoration and take plain values instead of a Prop.
 */
#include "content/stages/StageProps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "content/SceneKit.h"
#include "content/stages/PropMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WaterSurface.h"

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.2831853f;

// Colours the props share whatever their tint.
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Bark{0.62f, 0.42f, 0.26f, 1.0f};
const glm::vec4 DarkBark{0.45f, 0.3f, 0.2f, 1.0f};
const glm::vec4 Ink{0.1f, 0.1f, 0.16f, 1.0f};
const glm::vec4 Carrot{1.0f, 0.55f, 0.15f, 1.0f};
const glm::vec4 Snow{0.97f, 0.98f, 1.0f, 1.0f};
const glm::vec4 Gold{1.0f, 0.8f, 0.22f, 1.0f};
const glm::vec4 GoldDeep{0.9f, 0.62f, 0.12f, 1.0f};
const glm::vec4 Stem{0.3f, 0.6f, 0.25f, 1.0f};
const glm::vec4 Wafer{0.9f, 0.7f, 0.42f, 1.0f};
const glm::vec4 Basalt{0.3f, 0.25f, 0.27f, 1.0f};
const glm::vec4 Soil{0.62f, 0.45f, 0.32f, 1.0f};
const glm::vec4 Tyre{0.16f, 0.16f, 0.19f, 1.0f};

// Mixes the bits so that neighbouring inputs give unrelated results. Each step can be undone, so
// two different inputs never share an output; 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24. The result lies from
// 0 up to but not including 1; using all 32 bits could round up to 1.
float Hash01(std::uint32_t x) {
    return static_cast<float>(Hash(x) >> 8) / 16777216.0f;
}

// Negative floats must not be converted to unsigned, hence abs, which also gives mirrored
// positions the same seed. For (-4.4, 0, 7.4) the parts are 426 × 31 and 451 × 7, so 16363 is
// hashed. Moves smaller than about a hundredth of a unit may leave the seed unchanged.
std::uint32_t SeedOf(const glm::vec3& p) {
    return Hash(static_cast<std::uint32_t>(std::abs(p.x * 97.0f)) * 31u +
                static_cast<std::uint32_t>(std::abs(p.z * 61.0f)) * 7u +
                static_cast<std::uint32_t>(std::abs(p.y * 13.0f)));
}

// A factor above 1 brightens, with each channel stopped at 1, so strong colours lose a little of
// their hue. Alpha passes through unchanged.
glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {std::min(color.r * factor, 1.0f), std::min(color.g * factor, 1.0f),
            std::min(color.b * factor, 1.0f), color.a};
}

// Blends alpha along with the colour and does not limit t, so callers keep t between 0 and 1.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

// Gives the whole part one vertex colour. Parts painted this way keep their colours when they are
// merged into one mesh, which then needs a single material.
Mesh Painted(Mesh mesh, const glm::vec4& color) {
    mesh.SetColor(color);
    return mesh;
}

glm::mat4 Move(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Acts on a point from right to left: scale, then rotate, then move. The scale therefore stretches
// a part along its own axes, before it is turned.
glm::mat4 Pose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s = glm::vec3(1.0f)) {
    return glm::scale(Move(p) * glm::mat4_cast(r), s);
}

// The axis may have any length but zero, as it is normalised here. In a product such as Turn(yaw)
// * Turn(rise) the right-hand turn is applied first.
glm::quat Turn(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Material Glow(const glm::vec4& color, float emission, float smoothness = 0.3f) {
    Material material = Material::MakeLit(color, smoothness);
    material.emission = emission;
    return material;
}

// The size scales the whole object, so measures in the builders below are for a prop of size 1.
// Builders that use the size as a length or a radius pass in a copy with size 1 instead.
GameObject& Root(Scene& scene, const char* name, const Prop& prop) {
    GameObject& root = scene.CreateObject(name);
    root.transform.localPosition = prop.position;
    root.transform.localRotation = Turn(prop.yawDegrees, {0.0f, 1.0f, 0.0f});
    root.transform.localScale = glm::vec3(prop.size);
    return root;
}

// Takes over the mesh and returns the renderer, so a caller can still adjust it, for example its
// shadowScale or its list of materials.
MeshRenderer& Show(GameObject& object, Mesh mesh, std::vector<Material> materials,
                   bool castsShadow = true) {
    MeshRenderer& r = object.AddComponent<MeshRenderer>(MeshFactory::Share(std::move(mesh)),
                                                        std::move(materials));
    r.castsShadow = castsShadow;
    return r;
}

// One colour per vertex from the prop's own vertex colours: a single white material shows them.
MeshRenderer& ShowPainted(GameObject& object, Mesh mesh, float smoothness = 0.2f,
                          bool castsShadow = true) {
    return Show(object, std::move(mesh), {Material::MakeLit(White, smoothness)}, castsShadow);
}

// A cone of alternating coloured wedges (parasols, tents), apex up.
Mesh StripedCone(float radius, float height, int wedges, const glm::vec4& a, const glm::vec4& b) {
    // Each wedge has three vertices of its own, so colours and normals do not blend across the
    // edges. Use an even number of wedges: with an odd one the first and the last, which touch,
    // would both get colour a. The cone has no base.
    Mesh mesh;
    for (int i = 0; i < wedges; ++i) {
        const float a0 = TwoPi * static_cast<float>(i) / static_cast<float>(wedges);
        const float a1 = TwoPi * static_cast<float>(i + 1) / static_cast<float>(wedges);
        const glm::vec3 apex{0.0f, height, 0.0f};
        const glm::vec3 p0{std::cos(a0) * radius, 0.0f, std::sin(a0) * radius};
        const glm::vec3 p1{std::cos(a1) * radius, 0.0f, std::sin(a1) * radius};
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        glm::vec3 n = glm::normalize(glm::cross(p1 - apex, p0 - apex));
        // The cross product may point either way, so the normal is checked against the direction
        // away from the axis and against up, and flipped if it fails both.
        const bool isOutward = glm::dot(n, (p0 + p1) * 0.5f) > 0.0f || n.y > 0.0f;
        for (const glm::vec3& p : {apex, p0, p1}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(isOutward ? n : -n);
            mesh.colors.push_back(i % 2 == 0 ? a : b);
        }
        // The order of the corners follows the same choice, so that the triangle's front lies on
        // the side of its stored normal.
        if (isOutward) {
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1});
        } else {
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
        }
    }
    mesh.FixWinding();
    mesh.RecalculateBounds();
    return mesh;
}

// A flat two-sided triangle (flags), in the XY plane.
Mesh Pennant(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    Mesh mesh = MeshFactory::TwoSidedTriangle(a, b, c);
    mesh.SetColor(color);
    return mesh;
}

// ---- Plants ----

GameObject& MakePine(Scene& scene, const Prop& prop, bool isSnowy) {
    // Three cones overlap on a short trunk: they start at 0.4, 0.85 and 1.3 and end at 1.3, 1.65
    // and 2.02, so no gap shows between them. With isSnowy each also gets a white cap.
    GameObject& root = Root(scene, isSnowy ? "SnowyPine" : "PineTree", prop);
    Mesh mesh = Painted(MeshFactory::Cylinder(0.12f, 0.55f, 8), DarkBark);
    const std::uint32_t seed = SeedOf(prop.position);
    struct Tier {
        float radius, height, base;
    };
    const Tier tiers[3] = {{0.78f, 0.9f, 0.4f}, {0.62f, 0.8f, 0.85f}, {0.44f, 0.72f, 1.3f}};
    for (int i = 0; i < 3; ++i) {
        const Tier& t = tiers[i];
        // One draw per tier, from 0.9 to just under 1.08 times the tint.
        const float shade = 0.9f + 0.18f * Hash01(seed + static_cast<std::uint32_t>(i));
        mesh.Append(Painted(MeshFactory::Cone(t.radius, t.height, 9), Shade(prop.color, shade)),
                    Move({0.0f, t.base, 0.0f}));
        if (isSnowy) {
            // A snow cap whose tip meets the tier's tip.
            const float capHeight = t.height * 0.45f;
            // The cap takes 0.45 of the tier's height but 0.47 of its radius, so it stands
            // slightly outside the green. For the lowest tier it starts at 0.4 + 0.9 - 0.405 +
            // 0.01 = 0.905. The 0.01 lifts its tip clear of the tier's tip, where the two surfaces
            // would otherwise coincide.
            mesh.Append(Painted(MeshFactory::Cone(t.radius * 0.47f, capHeight, 9), Snow),
                        Move({0.0f, t.base + t.height - capHeight + 0.01f, 0.0f}));
        }
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.1f).shadowScale = 0.7f;
    return root;
}

// Builds a trunk that curves toward +X, a crown of seven flat fronds and three dark balls beneath
// it. The position decides the lean alone; the droop of the fronds is drawn from their index, so
// all palms share one crown shape.
GameObject& MakePalm(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "PalmTree", prop);
    const float lean = 0.25f + 0.25f * Hash01(SeedOf(prop.position));
    std::vector<glm::vec3> trunkLine;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends more toward the top. With a lean of 0.25 to 0.5 the top ends 0.5 to 1
        // unit out and 2.7 up.
        trunkLine.push_back({lean * t * t * 2.0f, t * 2.7f, 0.0f});
    }
    Mesh mesh;
    // Ringed trunk: short tubes in two browns.
    for (std::size_t i = 0; i + 1 < trunkLine.size(); ++i) {
        // Seven points give six tubes, tapering from 0.14 at the foot to 0.08 at the top.
        const float radius = 0.14f - 0.012f * static_cast<float>(i);
        mesh.Append(Painted(MeshFactory::Tube({trunkLine[i], trunkLine[i + 1]}, radius, 8),
                            i % 2 == 0 ? Bark : Shade(Bark, 0.82f)));
    }
    const glm::vec3 top = trunkLine.back();
    for (int i = 0; i < 7; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / 7.0f + 20.0f;
        const float droop = -25.0f - 12.0f * Hash01(static_cast<std::uint32_t>(i) + 3u);
        // The frond is tipped down about Z first and then swung round the trunk. In the other
        // order the droop would tilt the crown as a whole to one side.
        const glm::quat r = Turn(yaw, {0, 1, 0}) * Turn(droop, {0, 0, 1});
        // The frond's middle lies 0.55 out and its half length is 0.62, so its inner end reaches
        // 0.07 past the trunk's centre and leaves no hole in the crown.
        const glm::vec3 out = r * glm::vec3(0.55f, 0.0f, 0.0f);
        mesh.Append(Painted(MeshFactory::Sphere(1.0f, 10, 6),
                            Shade(prop.color, 0.9f + 0.05f * static_cast<float>(i % 3))),
                    Pose(top + out, r, {0.62f, 0.05f, 0.2f}));
    }
    for (int i = 0; i < 3; ++i) {
        const float a = TwoPi * static_cast<float>(i) / 3.0f;
        mesh.Append(Painted(MeshFactory::Sphere(0.09f, 8, 6), DarkBark),
                    Move(top + glm::vec3(std::cos(a) * 0.12f, -0.1f, std::sin(a) * 0.12f)));
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.15f).shadowScale = 0.6f;
    return root;
}

// Five overlapping balls, each with its own shade of the tint.
GameObject& MakeBush(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Bush", prop);
    const std::uint32_t seed = SeedOf(prop.position);
    Mesh mesh;
    // x, y and z are a ball's centre and w its radius. Each radius is larger than the centre's
    // height, so the balls dip 0.06 to 0.1 into the ground and the bush does not seem to float.
    const glm::vec4 blobs[5] = {{0.0f, 0.35f, 0.0f, 0.45f},
                                {0.42f, 0.25f, 0.1f, 0.32f},
                                {-0.4f, 0.26f, -0.05f, 0.34f},
                                {0.1f, 0.24f, 0.38f, 0.3f},
                                {-0.12f, 0.22f, -0.36f, 0.28f}};
    for (int i = 0; i < 5; ++i) {
        const float shade = 0.88f + 0.22f * Hash01(seed + static_cast<std::uint32_t>(i));
        mesh.Append(Painted(MeshFactory::Sphere(blobs[i].w, 10, 7), Shade(prop.color, shade)),
                    Move(glm::vec3(blobs[i])));
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.1f);
    return root;
}

// Stem and cap are profiles of radius and height, spun round the vertical axis. The stem runs up
// to 0.34, past the cap's underside at 0.3, so the two join without a gap. The mesh is not flat
// shaded, which keeps the cap smooth.
GameObject& MakeMushroom(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Mushroom", prop);
    Mesh mesh = Painted(MeshFactory::Lathe({{0.1f, 0.0f}, {0.09f, 0.2f}, {0.07f, 0.34f}}, 12),
                        {0.98f, 0.94f, 0.86f, 1.0f});
    mesh.Append(Painted(MeshFactory::Lathe({{0.0f, 0.3f},
                                            {0.3f, 0.3f},
                                            {0.32f, 0.36f},
                                            {0.26f, 0.48f},
                                            {0.14f, 0.56f},
                                            {0.0f, 0.59f}},
                                           16),
                        prop.color));
    for (int i = 0; i < 6; ++i) {
        const float a = TwoPi * static_cast<float>(i) / 6.0f + 0.4f;
        const float r = i % 2 == 0 ? 0.21f : 0.12f;
        const float y = i % 2 == 0 ? 0.45f : 0.53f;
        mesh.Append(Painted(MeshFactory::Sphere(0.045f, 8, 5), White),
                    Move({std::cos(a) * r, y, std::sin(a) * r}));
    }
    ShowPainted(root, std::move(mesh), 0.35f);
    return root;
}

// Seven stretched balls stand in a ring as ribs. Their centres are at height 0.24, equal to their
// half height, so the pumpkin rests on the ground.
GameObject& MakePumpkin(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Pumpkin", prop);
    Mesh mesh;
    for (int i = 0; i < 7; ++i) {
        const float a = TwoPi * static_cast<float>(i) / 7.0f;
        // The angle is negated because a positive turn about Y carries +X toward -Z, while the
        // rib's place moves toward +Z. Only so does its long axis of 0.2 point outward, giving a
        // total reach of 0.12 + 0.2 = 0.32.
        mesh.Append(
            Painted(MeshFactory::Sphere(1.0f, 12, 8), Shade(prop.color, i % 2 ? 0.92f : 1.0f)),
            Pose({std::cos(a) * 0.12f, 0.24f, std::sin(a) * 0.12f},
                 Turn(-glm::degrees(a), {0, 1, 0}), {0.2f, 0.24f, 0.13f}));
    }
    mesh.Append(Painted(MeshFactory::Cylinder(0.035f, 0.14f, 6), Stem), Move({0.0f, 0.44f, 0.0f}));
    ShowPainted(root, std::move(mesh), 0.35f);
    return root;
}

// Sixteen flattened balls in three tints taken in turn: the prop's colour and that colour blended
// halfway to yellow and to red.
GameObject& MakeLeafPile(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "LeafPile", prop);
    const std::uint32_t seed = SeedOf(prop.position);
    const glm::vec4 tints[3] = {prop.color, Mix(prop.color, {1.0f, 0.85f, 0.25f, 1.0f}, 0.5f),
                                Mix(prop.color, {0.75f, 0.2f, 0.12f, 1.0f}, 0.5f)};
    Mesh mesh;
    for (int i = 0; i < 16; ++i) {
        // Each leaf uses three draws from its seed, and the step of 5 keeps the draws of different
        // leaves apart.
        const auto s = seed + static_cast<std::uint32_t>(i) * 5u;
        const float a = TwoPi * Hash01(s);
        // The square root spreads the leaves evenly over the disc; a plain random radius would
        // crowd them at the centre.
        const float r = 0.45f * std::sqrt(Hash01(s + 1u));
        // Leaves nearer the middle lie higher, from 0.04 at the rim to about 0.2 at the centre,
        // which makes the heap.
        const float y = 0.04f + (0.45f - r) * 0.35f;
        mesh.Append(Painted(MeshFactory::Sphere(1.0f, 6, 4), tints[i % 3]),
                    Pose({std::cos(a) * r, y, std::sin(a) * r},
                         Turn(360.0f * Hash01(s + 2u), {0, 1, 0}) * Turn(20.0f, {1, 0, 0}),
                         {0.16f, 0.03f, 0.11f}));
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.1f, false);
    return root;
}

// Eight fronds at steps of 45 degrees, rising by 28, 38 or 48 degrees in turn so that the plant
// looks layered.
GameObject& MakeFern(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Fern", prop);
    Mesh mesh;
    for (int i = 0; i < 8; ++i) {
        const float yaw = 45.0f * static_cast<float>(i) + 10.0f;
        const float rise = 28.0f + 10.0f * static_cast<float>(i % 3);
        const glm::quat r = Turn(yaw, {0, 1, 0}) * Turn(rise, {0, 0, 1});
        // A frond's middle is 0.5 out and its half length 0.55, so the fronds cross at the root
        // and hold together.
        mesh.Append(
            Painted(MeshFactory::Sphere(1.0f, 10, 5), Shade(prop.color, i % 2 ? 0.85f : 1.05f)),
            Pose(r * glm::vec3(0.5f, 0.0f, 0.0f) + glm::vec3(0.0f, 0.08f, 0.0f), r,
                 {0.55f, 0.025f, 0.13f}));
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.15f, false);
    return root;
}

// Five leaves on stems, 72 degrees apart, with stems rising by 35 or 43 degrees in turn.
GameObject& MakeBigLeafPlant(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "BigLeafPlant", prop);
    Mesh mesh;
    for (int i = 0; i < 5; ++i) {
        const float yaw = 72.0f * static_cast<float>(i) + 15.0f;
        const float rise = 35.0f + 8.0f * static_cast<float>(i % 2);
        const glm::quat r = Turn(yaw, {0, 1, 0}) * Turn(rise, {0, 0, 1});
        const glm::vec3 stemEnd = r * glm::vec3(0.55f, 0.0f, 0.0f) + glm::vec3(0.0f, 0.25f, 0.0f);
        mesh.Append(Painted(MeshFactory::Tube({{0.0f, 0.0f, 0.0f}, stemEnd}, 0.03f, 6), Stem));
        // The leaf's middle sits 0.45 beyond the stem's end with a half length of 0.55, so it
        // overlaps the stem by about 0.1. The turn of -15 degrees is added to the stem's own, so a
        // stem at 35 degrees carries a leaf at 20.
        mesh.Append(
            Painted(MeshFactory::Sphere(1.0f, 12, 6), Shade(prop.color, i % 2 ? 0.88f : 1.0f)),
            Pose(stemEnd + r * glm::vec3(0.45f, 0.0f, 0.0f), r * Turn(-15.0f, {0, 0, 1}),
                 {0.55f, 0.03f, 0.36f}));
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.3f);
    return root;
}

// Five stalks within 0.3 of the middle in x and in z, each with its own place, height and shade.
// The seed step of 11 is larger than the five draws a stalk uses, so no two stalks share a draw.
GameObject& MakeBamboo(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Bamboo", prop);
    const std::uint32_t seed = SeedOf(prop.position);
    Mesh mesh;
    for (int i = 0; i < 5; ++i) {
        const auto s = seed + static_cast<std::uint32_t>(i) * 11u;
        const glm::vec3 base{(Hash01(s) - 0.5f) * 0.6f, 0.0f, (Hash01(s + 1u) - 0.5f) * 0.6f};
        const float height = 2.0f + 1.2f * Hash01(s + 2u);
        const glm::vec4 stalk = Shade(prop.color, 0.9f + 0.2f * Hash01(s + 3u));
        mesh.Append(Painted(MeshFactory::Cylinder(0.07f, height, 8), stalk), Move(base));
        // A ring every half unit below the top: a stalk of height 2 gets rings at 0.45, 0.95, 1.45
        // and 1.95, while the tallest have six.
        for (float y = 0.45f; y < height; y += 0.5f) {
            mesh.Append(Painted(MeshFactory::Torus(0.075f, 0.018f, 10, 5), Shade(stalk, 0.8f)),
                        Move(base + glm::vec3(0.0f, y, 0.0f)));
        }
        for (int k = 0; k < 3; ++k) {
            // The random part is the same draw for all three leaves, so they turn as a group and
            // stay 120 degrees apart.
            const float yaw = 120.0f * static_cast<float>(k) + 60.0f * Hash01(s + 4u);
            const glm::quat r = Turn(yaw, {0, 1, 0}) * Turn(-20.0f, {0, 0, 1});
            mesh.Append(
                Painted(MeshFactory::Sphere(1.0f, 8, 4), Stem),
                Pose(base + glm::vec3(0.0f, height - 0.1f, 0.0f) + r * glm::vec3(0.22f, 0, 0), r,
                     {0.25f, 0.02f, 0.06f}));
        }
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.3f).shadowScale = 0.5f;
    return root;
}

// An upright body with two bent arms and a pink ball on top.
GameObject& MakeCactus(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Cactus", prop);
    Mesh body;
    body.Append(Painted(MeshFactory::Capsule(0.22f, 1.5f, 10, 4), prop.color),
                Move({0.0f, 0.75f, 0.0f}));
    for (float side : {-1.0f, 1.0f}) {
        // The right arm starts at 0.75 and the left at 0.95, so the cactus is not symmetric.
        const float h = side > 0.0f ? 0.75f : 0.95f;
        // Each arm is a lying piece through the body's side and an upright piece at its outer end;
        // they overlap, so the bend needs no joint of its own.
        body.Append(Painted(MeshFactory::Capsule(0.12f, 0.42f, 8, 3), prop.color),
                    Pose({side * 0.26f, h, 0.0f}, Turn(90.0f, {0, 0, 1})));
        body.Append(Painted(MeshFactory::Capsule(0.12f, 0.55f, 8, 3), prop.color),
                    Move({side * 0.42f, h + 0.22f, 0.0f}));
    }
    body.Append(Painted(MeshFactory::Sphere(0.09f, 8, 6), {1.0f, 0.5f, 0.7f, 1.0f}),
                Move({0.0f, 1.52f, 0.0f}));
    body.MakeFlatShaded();
    ShowPainted(root, std::move(body), 0.2f).shadowScale = 0.6f;
    return root;
}

// ---- Snow and ice ----

GameObject& MakeSnowman(Scene& scene, const Prop& prop) {
    // Three balls overlap by 0.12 to 0.18 and the lowest dips 0.05 into the ground, so nothing
    // seems to float. The prop's colour goes to the ring between the upper two.
    GameObject& root = Root(scene, "Snowman", prop);
    Mesh mesh;
    mesh.Append(Painted(MeshFactory::Sphere(0.45f, 16, 12), Snow), Move({0.0f, 0.4f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Sphere(0.33f, 16, 12), Snow), Move({0.0f, 1.0f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Sphere(0.24f, 16, 12), Snow), Move({0.0f, 1.45f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Torus(0.22f, 0.07f, 16, 8), prop.color),
                Move({0.0f, 1.25f, 0.0f}));
    // The face looks toward -Z, the camera's side.
    mesh.Append(Painted(MeshFactory::Cone(0.05f, 0.25f, 8), Carrot),
                Pose({0.0f, 1.44f, -0.22f}, Turn(-90.0f, {1, 0, 0})));
    for (float side : {-1.0f, 1.0f}) {
        mesh.Append(Painted(MeshFactory::Sphere(0.035f, 8, 6), Ink),
                    Move({side * 0.08f, 1.52f, -0.205f}));
    }
    for (float y : {0.85f, 1.0f, 1.15f}) {
        // The middle ball curves back above and below its centre, and the term in y follows it:
        // -0.32 at height 1.0 but -0.29 at 0.85 and 1.15.
        mesh.Append(Painted(MeshFactory::Sphere(0.035f, 8, 6), Ink),
                    Move({0.0f, y, -0.32f + std::abs(y - 1.0f) * 0.2f}));
    }
    mesh.Append(Painted(MeshFactory::Cylinder(0.26f, 0.03f, 16), Ink), Move({0.0f, 1.62f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Cylinder(0.17f, 0.28f, 16), Ink), Move({0.0f, 1.64f, 0.0f}));
    ShowPainted(root, std::move(mesh), 0.25f);
    return root;
}

// A ball squashed to 0.38 of its height, with its centre on the ground, so that the upper half
// shows. A hill of size 7 is about 2.7 high.
GameObject& MakeHill(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Hill", prop);
    Mesh mesh = MeshFactory::Sphere(1.0f, 20, 10);
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // The speckle depends on the vertex index alone, so all hills share one pattern and differ
        // by tint, size and turn. It varies the brightness from 0.92 to 1.02.
        const float speck = Hash01(static_cast<std::uint32_t>(i) * 17u + 5u);
        mesh.colors[i] = Shade(prop.color, 0.92f + 0.1f * speck);
    }
    // Append is what applies a transform to a mesh, so a finished shape is reshaped by appending
    // it to an empty one. Other builders below do the same.
    Mesh placed;
    placed.Append(mesh, glm::scale(glm::mat4(1.0f), {1.0f, 0.38f, 1.0f}));
    placed.MakeFlatShaded();
    ShowPainted(root, std::move(placed), 0.05f, false);
    return root;
}

// Three coarse, stretched balls make the spikes.
GameObject& MakeIceCrystal(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "IceCrystal", prop);
    Mesh mesh;
    // Each entry packs x, a tilt in degrees, z and the spike's height, in that order; the second
    // number is not a height.
    const glm::vec4 spikes[3] = {
        {0.0f, 0.0f, 0.0f, 1.0f}, {0.22f, -20.0f, 0.1f, 0.7f}, {-0.2f, 18.0f, -0.08f, 0.6f}};
    for (const glm::vec4& s : spikes) {
        Mesh spike = MeshFactory::Sphere(1.0f, 5, 2);
        // The middle is at half the spike's height and the half length is 0.6 of it, so before
        // tilting a spike reaches from -0.1 to 1.1 times its height and its foot is sunk in the
        // ground. Taller spikes are blended further toward white.
        mesh.Append(Painted(spike, Mix(prop.color, White, s.w * 0.3f)),
                    Pose({s.x, 0.5f * s.w, s.z}, Turn(s.y, {0, 0, 1}), {0.16f, 0.6f * s.w, 0.16f}));
    }
    mesh.MakeFlatShaded();
    Show(root, std::move(mesh), {Glow(White, 0.25f, 0.9f)});
    return root;
}

// ---- Desert and beach ----

GameObject& MakePyramid(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Pyramid", prop);
    // A cone with four sides is a pyramid. It and its gold tip get the same eighth of a turn, so
    // their edges line up.
    Mesh mesh = Painted(MeshFactory::Cone(1.0f, 0.9f, 4), prop.color);
    Mesh placed;
    placed.Append(mesh, glm::rotate(glm::mat4(1.0f), Pi * 0.25f, {0.0f, 1.0f, 0.0f}));
    // The tip starts at 0.77 and ends at 0.91, just above the body's 0.9. At 0.77 the body is
    // about 0.144 wide from the axis and the tip 0.16, so the gold lies outside the stone.
    placed.Append(Painted(MeshFactory::Cone(0.16f, 0.14f, 4), Gold),
                  Pose({0.0f, 0.77f, 0.0f}, Turn(45.0f, {0, 1, 0})));
    placed.MakeFlatShaded();
    ShowPainted(root, std::move(placed), 0.05f, false);
    return root;
}

// Ten wedges alternate between the tint and white, and as ten is even no two alike meet. The
// canopy runs from 1.35 to 1.73, so it hides the top of the 1.6 pole, and the ball at 1.75 covers
// its point.
GameObject& MakeUmbrella(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Umbrella", prop);
    Mesh mesh = Painted(MeshFactory::Cylinder(0.03f, 1.6f, 8), White);
    mesh.Append(StripedCone(0.95f, 0.38f, 10, prop.color, White), Move({0.0f, 1.35f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Sphere(0.05f, 8, 6), prop.color), Move({0.0f, 1.75f, 0.0f}));
    ShowPainted(root, std::move(mesh), 0.3f).shadowScale = 0.9f;
    return root;
}

// Five cones laid flat round a small ball, all then pressed to half their height.
GameObject& MakeStarfish(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Starfish", prop);
    Mesh mesh = Painted(MeshFactory::Sphere(0.09f, 10, 6), prop.color);
    for (int i = 0; i < 5; ++i) {
        const float yaw = 72.0f * static_cast<float>(i);
        // The cone is narrowed along Z while it still stands, then laid along +X, then swung to
        // its place; the narrowing therefore makes the arm slimmer sideways, not lower.
        mesh.Append(Painted(MeshFactory::Cone(0.075f, 0.26f, 6), prop.color),
                    Pose({0.0f, 0.02f, 0.0f}, Turn(yaw, {0, 1, 0}) * Turn(-90.0f, {0, 0, 1}),
                         {1.0f, 1.0f, 0.45f}));
    }
    Mesh placed;
    placed.Append(mesh, glm::scale(glm::mat4(1.0f), {1.0f, 0.5f, 1.0f}));
    ShowPainted(root, std::move(placed), 0.3f, false);
    return root;
}

// Paints a ball in six upright bands, then lifts it by its radius so that it rests on the ground,
// with a tilt that shows the pole where the bands meet.
GameObject& MakeBeachBall(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "BeachBall", prop);
    Mesh mesh = MeshFactory::Sphere(0.3f, 18, 12);
    // Has to come before the colouring: afterwards each run of three vertices is one triangle that
    // shares no corner, so a band can end in a sharp edge and the loop can step by three.
    mesh.MakeFlatShaded();
    const glm::vec4 stripes[6] = {
        prop.color, White, {1.0f, 0.85f, 0.25f, 1.0f}, White, {0.3f, 0.6f, 1.0f, 1.0f}, White};
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        const glm::vec3 c =
            (mesh.positions[i] + mesh.positions[i + 1] + mesh.positions[i + 2]) / 3.0f;
        const float a = std::atan2(c.z, c.x) + Pi;
        // The angle of the triangle's middle runs from 0 to a full circle. A middle toward +Z
        // gives 0.75 of the circle, so 4.5 and band 4. The limit of 5 catches the exact full
        // circle, which would give 6 and read past the array.
        const int band = std::min(5, static_cast<int>(a / TwoPi * 6.0f));
        for (std::size_t k = 0; k < 3; ++k) {
            mesh.colors[i + k] = stripes[band];
        }
    }
    Mesh placed;
    placed.Append(mesh, Pose({0.0f, 0.3f, 0.0f}, Turn(25.0f, {1, 0, 1})));
    ShowPainted(root, std::move(placed), 0.55f);
    return root;
}

// A block with a tower and a cone roof at each corner. The block is centred on its own origin, so
// it is raised by half its height of 0.45.
GameObject& MakeSandCastle(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "SandCastle", prop);
    Mesh mesh = Painted(MeshFactory::RoundedBox({1.0f, 0.45f, 0.8f}, 0.06f, 1), prop.color);
    Mesh placed;
    placed.Append(mesh, Move({0.0f, 0.225f, 0.0f}));
    for (float x : {-0.45f, 0.45f}) {
        for (float z : {-0.35f, 0.35f}) {
            placed.Append(Painted(MeshFactory::Cylinder(0.14f, 0.7f, 10), Shade(prop.color, 1.04f)),
                          Move({x, 0.0f, z}));
            placed.Append(Painted(MeshFactory::Cone(0.17f, 0.25f, 10), Shade(prop.color, 0.94f)),
                          Move({x, 0.7f, z}));
        }
    }
    // The pole starts at 0.9, inside the roof that ends at 0.95, so it seems to grow out of it. It
    // stands on one of the two towers on the -Z side, with the pennant flying toward +X.
    placed.Append(Painted(MeshFactory::Cylinder(0.012f, 0.45f, 5), White),
                  Move({0.45f, 0.9f, -0.35f}));
    placed.Append(Pennant({0.45f, 1.32f, -0.35f}, {0.45f, 1.16f, -0.35f}, {0.72f, 1.24f, -0.35f},
                          {1.0f, 0.35f, 0.4f, 1.0f}));
    placed.MakeFlatShaded();
    ShowPainted(root, std::move(placed), 0.05f);
    return root;
}

// ---- Candy ----

GameObject& MakeLollipop(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Lollipop", prop);
    Mesh mesh = Painted(MeshFactory::Cylinder(0.035f, 1.25f, 8), White);
    const glm::vec3 center{0.0f, 1.55f, 0.0f};
    // Turns the round faces of discs and rings from up and down to front and back.
    const glm::quat facing = Turn(90.0f, {1, 0, 0});
    mesh.Append(Painted(MeshFactory::Cylinder(0.42f, 0.1f, 28), White),
                Pose(center + glm::vec3(0.0f, 0.0f, 0.05f), facing));
    // With a thickness radius of 0.06 the rings just touch: the outer one ends inward at 0.30,
    // where the next begins. The outermost edge is 0.42, the radius of the white disc behind them.
    const float rings[3] = {0.36f, 0.24f, 0.12f};
    for (int i = 0; i < 3; ++i) {
        mesh.Append(Painted(MeshFactory::Torus(rings[i], 0.06f, 28, 8),
                            i % 2 == 0 ? prop.color : Mix(prop.color, White, 0.55f)),
                    Pose(center + glm::vec3(0.0f, 0.0f, -0.02f), facing));
    }
    mesh.Append(Painted(MeshFactory::Sphere(0.07f, 10, 8), prop.color),
                Move(center + glm::vec3(0, 0, -0.03f)));
    ShowPainted(root, std::move(mesh), 0.7f).shadowScale = 0.5f;
    return root;
}

// Lays out the cane's centre line, then covers it with short tubes in alternating colours.
GameObject& MakeCandyCane(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "CandyCane", prop);
    std::vector<glm::vec3> line;
    for (int i = 0; i <= 10; ++i) {
        line.push_back({0.0f, 1.4f * static_cast<float>(i) / 10.0f, 0.0f});
    }
    // Starts at 1 because the pole already ends at the arc's first point; repeating it would make
    // a tube of no length. The half circle round (0.25, 1.4) ends at (0.5, 1.4), from where one
    // more point drops the tip to 1.3.
    for (int i = 1; i <= 10; ++i) {
        const float a = Pi * static_cast<float>(i) / 10.0f;
        line.push_back({0.25f - std::cos(a) * 0.25f, 1.4f + std::sin(a) * 0.25f, 0.0f});
    }
    line.push_back({0.5f, 1.3f, 0.0f});
    Mesh mesh;
    // The line has 22 points and so 21 tubes, which makes both ends of the cane carry the prop's
    // colour.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        mesh.Append(Painted(MeshFactory::Tube({line[i], line[i + 1]}, 0.075f, 10),
                            i % 2 == 0 ? prop.color : White));
    }
    ShowPainted(root, std::move(mesh), 0.7f).shadowScale = 0.5f;
    return root;
}

// The profile begins and ends on the axis, so the shape is closed at both ends. It has one colour,
// given by the glowing material instead of by painted vertices.
GameObject& MakeGumdrop(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Gumdrop", prop);
    Mesh mesh = MeshFactory::Lathe(
        {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.31f, 0.08f}, {0.27f, 0.26f}, {0.15f, 0.38f}, {0.0f, 0.41f}},
        18);
    mesh.MakeFlatShaded();
    Show(root, std::move(mesh), {Glow(prop.color, 0.15f, 0.8f)});
    return root;
}

// Two scoops and a small red ball on a wafer cone; each piece reaches into the one below, so no
// gap shows.
GameObject& MakeIceCream(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "IceCream", prop);
    Mesh mesh;
    // Turned upside down, the cone hangs below its origin, so it is raised by its full height of
    // 0.75 and its point touches the ground.
    mesh.Append(Painted(MeshFactory::Cone(0.24f, 0.75f, 12), Wafer),
                Pose({0.0f, 0.75f, 0.0f}, Turn(180.0f, {1, 0, 0})));
    mesh.Append(Painted(MeshFactory::Sphere(0.28f, 14, 10), prop.color), Move({0.0f, 0.86f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Sphere(0.24f, 14, 10), Mix(prop.color, White, 0.6f)),
                Move({0.0f, 1.2f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Sphere(0.07f, 10, 8), {0.9f, 0.1f, 0.2f, 1.0f}),
                Move({0.0f, 1.47f, 0.0f}));
    ShowPainted(root, std::move(mesh), 0.5f).shadowScale = 0.6f;
    return root;
}

// ---- Night ----

GameObject& MakeLantern(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Lantern", prop);
    // The post, its arm and two dark plates are painted into one mesh; the plates at 0.95 and 1.33
    // close the lamp between them at the bottom and the top.
    Mesh frame = Painted(MeshFactory::Cylinder(0.045f, 1.5f, 8), DarkBark);
    frame.Append(
        Painted(MeshFactory::Tube({{0.0f, 1.45f, 0.0f}, {0.3f, 1.5f, 0.0f}}, 0.03f, 6), DarkBark));
    frame.Append(Painted(MeshFactory::Cylinder(0.1f, 0.06f, 10), Ink), Move({0.3f, 1.33f, 0.0f}));
    frame.Append(Painted(MeshFactory::Cylinder(0.1f, 0.05f, 10), Ink), Move({0.3f, 0.95f, 0.0f}));
    const glm::vec3 lamp{0.3f, 1.15f, 0.0f};
    Mesh shade;
    shade.Append(MeshFactory::Sphere(1.0f, 14, 10),
                 Pose(lamp, glm::quat(1, 0, 0, 0), {0.18f, 0.21f, 0.18f}));
    // The flag keeps the lamp apart from the frame as a second part of the mesh. The material
    // pushed onto the renderer below belongs to it, so the glow must stay second in the list.
    frame.Append(shade, glm::mat4(1.0f), true);
    ShowPainted(root, std::move(frame), 0.2f).materials.push_back(Glow(prop.color, 0.95f, 0.2f));
    // A child object, so that it can sway while the post stands still. The see-through ball of
    // radius 0.42 encloses the lamp and casts no shadow.
    GameObject& halo = scene.CreateObject("Halo", &root.transform);
    halo.transform.localPosition = lamp;
    glm::vec4 haze = prop.color;
    haze.a = 0.22f;
    Show(halo, MeshFactory::Sphere(0.42f, 14, 10), {Material::MakeUnlit(haze)}, false);
    PropMotion& sway = halo.AddComponent<PropMotion>();
    sway.bobHeight = 0.02f;
    sway.bobSeconds = 2.2f;
    // Taken from the position, so lanterns in different places do not move in step.
    sway.phase = Hash01(SeedOf(prop.position));
    return root;
}

// Starts from the ordinary flower and raises the emission of all its materials. MakeFlower takes
// no size, so the scale is set afterwards.
GameObject& MakeGlowFlower(Scene& scene, const Prop& prop) {
    GameObject& flower = SceneKit::MakeFlower(scene, prop.position, prop.color);
    flower.name = "GlowFlower";
    flower.transform.localScale = glm::vec3(prop.size);
    if (MeshRenderer* r = flower.GetComponent<MeshRenderer>()) {
        for (Material& m : r->materials) {
            m.emission = 0.8f;
        }
    }
    return flower;
}

// Unlit, so its brightness does not depend on the stage's lights. A second ball 1.6 times as
// large, with an alpha of 0.16, makes the soft ring of light round it.
GameObject& MakeMoon(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Moon", prop);
    Show(root, MeshFactory::Sphere(1.0f, 24, 16), {Material::MakeUnlit(prop.color)}, false);
    GameObject& halo = scene.CreateObject("Halo", &root.transform);
    glm::vec4 haze = prop.color;
    haze.a = 0.16f;
    Show(halo, MeshFactory::Sphere(1.6f, 24, 16), {Material::MakeUnlit(haze)}, false);
    return root;
}

GameObject& MakeStar(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Star", prop);
    Show(root, MeshFactory::Sphere(0.18f, 6, 4), {Material::MakeUnlit(prop.color)}, false);
    PropMotion& twinkle = root.AddComponent<PropMotion>();
    twinkle.spinAxis = {0.0f, 0.0f, 1.0f};
    // From 40 to 80 degrees per second, a full turn in 9 to 4.5 seconds, fixed by the position.
    // The ball has few faces, so the turning changes its outline.
    twinkle.spinDegreesPerSecond = 40.0f + 40.0f * Hash01(SeedOf(prop.position));
    return root;
}

// ---- Fire ----

GameObject& MakeVolcano(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Volcano", prop);
    // Pairs of radius and height from the foot to the rim; the last point drops back inward and
    // forms the crater's lip.
    Mesh rock = MeshFactory::Lathe({{1.0f, 0.0f},
                                    {0.86f, 0.16f},
                                    {0.58f, 0.52f},
                                    {0.34f, 0.8f},
                                    {0.27f, 0.82f},
                                    {0.2f, 0.74f}},
                                   18);
    rock.colors.resize(rock.positions.size());
    for (std::size_t i = 0; i < rock.positions.size(); ++i) {
        const float h = rock.positions[i].y;
        // Blends toward the dark rock with height. The blend is complete from a height of about
        // 0.77, and the clamp keeps the rim at 0.82 from going beyond it.
        rock.colors[i] = Mix({0.42f, 0.33f, 0.32f, 1.0f}, Basalt, std::clamp(h * 1.3f, 0.0f, 1.0f));
    }
    rock.MakeFlatShaded();
    Mesh lava;
    lava.Append(MeshFactory::Disc(0.22f, 18), Move({0.0f, 0.75f, 0.0f}));
    // Streams of lava down the camera's side.
    for (int i = 0; i < 3; ++i) {
        // The three streams run down at half a radian apart, centred on -Z.
        const float a = -Pi * 0.5f + (static_cast<float>(i) - 1.0f) * 0.5f;
        std::vector<glm::vec3> line;
        for (int k = 0; k <= 6; ++k) {
            const float t = static_cast<float>(k) / 6.0f;
            // Going down, the stream moves out from 0.3 to 0.85 while its height falls from 0.78
            // to 0.12, roughly along the cone. The factor 1.02 below pushes it slightly outward so
            // that the rock does not swallow it.
            const float r = 0.3f + 0.55f * t;
            const float y = 0.8f - 0.66f * t - 0.02f;
            const float wiggle = std::sin(t * 9.0f + static_cast<float>(i)) * 0.05f;
            line.push_back({std::cos(a + wiggle) * r * 1.02f, y, std::sin(a + wiggle) * r * 1.02f});
        }
        lava.Append(MeshFactory::Tube(line, 0.035f, 6));
    }
    // Added as a second part, matching the second, glowing material in the call below; swapping
    // either order would make the rock glow instead.
    rock.Append(lava, glm::mat4(1.0f), true);
    Show(root, std::move(rock), {Material::MakeLit(White, 0.05f), Glow(prop.color, 1.0f)}, false);
    GameObject& smoke = scene.CreateObject("Smoke", &root.transform);
    smoke.transform.localPosition = {0.0f, 0.8f, 0.0f};
    ParticleSystem& puffs = smoke.AddComponent<ParticleSystem>();
    puffs.emissionRate = 3.0f;
    puffs.startLifetime = 6.0f;
    puffs.startSpeed = {1.0f, 1.6f};
    puffs.startSize = {1.8f, 2.6f};
    puffs.endSizeFactor = 2.6f;
    puffs.startColor = {0.55f, 0.5f, 0.55f, 0.55f};
    puffs.endColor = {0.7f, 0.65f, 0.7f, 0.0f};
    // Points up and a little to +X, so the smoke speeds up as it climbs and leans to one side.
    // About 3 × 6 = 18 puffs live at once, well within the limit of 40.
    puffs.gravity = {0.25f, 0.15f, 0.0f};
    puffs.coneAngle = 15.0f;
    puffs.shapeRadius = 1.0f;
    puffs.maxParticles = 40;
    GameObject& embers = scene.CreateObject("Embers", &root.transform);
    embers.transform.localPosition = {0.0f, 0.8f, 0.0f};
    ParticleSystem& sparks = embers.AddComponent<ParticleSystem>();
    sparks.emissionRate = 8.0f;
    sparks.startLifetime = 1.6f;
    sparks.startSpeed = {4.0f, 7.0f};
    sparks.startSize = {0.25f, 0.45f};
    sparks.startColor = prop.color;
    // Halves the green and drops the blue, so a spark reddens as it fades out.
    sparks.endColor = {prop.color.r, prop.color.g * 0.5f, 0.0f, 0.0f};
    sparks.gravity = {0.0f, -6.0f, 0.0f};
    sparks.coneAngle = 25.0f;
    sparks.maxParticles = 40;
    return root;
}

// A dark rock with three glowing balls round its foot. They sit 0.5 from the middle, the rock's
// nominal radius, at angles drawn from the position.
GameObject& MakeLavaRock(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "LavaRock", prop);
    const std::uint32_t seed = SeedOf(prop.position);
    Mesh mesh = Painted(MeshFactory::Rock(0.5f, seed), Basalt);
    mesh.MakeFlatShaded();
    Mesh glow;
    for (int i = 0; i < 3; ++i) {
        const float a = TwoPi * Hash01(seed + static_cast<std::uint32_t>(i));
        // The offset of 9 keeps the size draws apart from the angle draws above.
        glow.Append(MeshFactory::Sphere(0.09f + 0.05f * Hash01(seed + 9u + i), 8, 6),
                    Move({std::cos(a) * 0.5f, 0.05f, std::sin(a) * 0.5f}));
    }
    mesh.Append(glow, glm::mat4(1.0f), true);
    Show(root, std::move(mesh), {Material::MakeLit(White, 0.2f), Glow(prop.color, 1.0f)});
    return root;
}

GameObject& MakeLavaStream(Scene& scene, const Prop& prop) {
    Prop flat = prop;
    flat.size = 1.0f;
    GameObject& root = Root(scene, "LavaStream", flat);
    std::vector<glm::vec3> line;
    // About two steps per unit, with at least four so that a short stream still curves: size 5
    // gives 10 steps, size 1 gives 4.
    const int steps = std::max(4, static_cast<int>(prop.size * 2.0f));
    for (int i = 0; i <= steps; ++i) {
        const float x = prop.size * static_cast<float>(i) / static_cast<float>(steps);
        // Raised by 0.03 so that it does not lie in the same plane as ground at the prop's height.
        line.push_back({x, 0.03f, std::sin(x * 0.9f) * 0.5f});
    }
    Mesh mesh = MeshFactory::Ribbon(line, 0.7f, 0.04f);
    Show(root, std::move(mesh), {Glow(prop.color, 0.9f, 0.6f)}, false);
    return root;
}

// ---- Jungle ----

GameObject& MakeWaterfall(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Waterfall", prop);
    Mesh cliff;
    const std::uint32_t seed = SeedOf(prop.position);
    // Five rocks side by side, 1.2 apart and 1.8 wide before their own roughness, so they merge
    // into one wall. They are centred on the ground, so about half of each is below it.
    for (int i = 0; i < 5; ++i) {
        const float x = -2.4f + 1.2f * static_cast<float>(i);
        const float h = 3.2f + 1.2f * Hash01(seed + static_cast<std::uint32_t>(i));
        // The rock's shape, its height and its shade each follow the index; the offset of 20 keeps
        // the shade independent of the height.
        cliff.Append(Painted(MeshFactory::Rock(1.0f, seed + static_cast<std::uint32_t>(i)),
                             Shade(prop.color, 0.9f + 0.15f * Hash01(seed + 20u + i))),
                     Pose({x, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), {0.9f, h, 0.9f}));
    }
    cliff.Append(Painted(MeshFactory::Sphere(1.0f, 12, 6), {0.3f, 0.62f, 0.28f, 1.0f}),
                 Pose({0.0f, 3.6f, 0.2f}, glm::quat(1, 0, 0, 0), {3.0f, 0.5f, 1.1f}));
    cliff.MakeFlatShaded();
    ShowPainted(root, std::move(cliff), 0.1f, false);
    GameObject& fall = scene.CreateObject("Fall", &root.transform);
    Mesh sheet = MeshFactory::Box({1.0f, 3.4f, 0.08f});
    Show(fall, Painted(sheet, White), {Glow({0.6f, 0.88f, 1.0f, 1.0f}, 0.55f, 0.9f)}, false);
    // The sheet is 3.4 high with its middle at 1.75, so it spans 0.05 to 3.45, from just above the
    // foot to the green top, and hangs on the -Z side of the wall.
    fall.transform.localPosition = {0.0f, 1.75f, -0.95f};
    GameObject& mist = scene.CreateObject("Mist", &root.transform);
    mist.transform.localPosition = {0.0f, 0.1f, -1.0f};
    ParticleSystem& spray = mist.AddComponent<ParticleSystem>();
    spray.emissionRate = 14.0f;
    spray.startLifetime = 1.2f;
    spray.startSpeed = {0.6f, 1.4f};
    spray.startSize = {0.3f, 0.6f};
    spray.endSizeFactor = 2.0f;
    spray.startColor = {1.0f, 1.0f, 1.0f, 0.6f};
    spray.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    spray.gravity = {0.0f, -0.5f, 0.0f};
    spray.coneAngle = 60.0f;
    spray.shapeRadius = 0.4f;
    spray.maxParticles = 40;
    return root;
}

// ---- Sky ----

GameObject& MakeIsland(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Island", prop);
    // The profile runs from the underside up to the flat top at height 0, so the prop's position
    // gives the level of the surface and the rock hangs below it.
    Mesh mesh = MeshFactory::Lathe({{0.0f, -1.3f},
                                    {0.3f, -1.05f},
                                    {0.62f, -0.6f},
                                    {0.88f, -0.25f},
                                    {1.0f, -0.08f},
                                    {1.0f, 0.0f},
                                    {0.0f, 0.02f}},
                                   16);
    const std::uint32_t seed = SeedOf(prop.position);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3& p = mesh.positions[i];
        // Roughens the underside alone. The rim at -0.08 and the top stay round, so the walkable
        // edge keeps its clean circle.
        if (p.y < -0.1f) {
            const float wobble = 0.9f + 0.2f * Hash01(seed + static_cast<std::uint32_t>(i));
            p.x *= wobble;
            p.z *= wobble;
        }
    }
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float y = mesh.positions[i].y;
        // Above -0.06 the prop's colour shows; below, the soil turns greyer with depth, reaching a
        // blend of 1.3 × 0.6 = 0.78 at the lowest point, so no clamp is needed.
        mesh.colors[i] = y > -0.06f ? prop.color : Mix(Soil, {0.72f, 0.66f, 0.7f, 1.0f}, -y * 0.6f);
    }
    mesh.MakeFlatShaded();
    ShowPainted(root, std::move(mesh), 0.1f, false);
    return root;
}

// Balloon, knot and string form one mesh on a child, which bobs as a whole. The string ends at the
// prop's position, so that point is where the string hangs, not the balloon's middle.
GameObject& MakeBalloon(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Balloon", prop);
    GameObject& body = scene.CreateObject("Body", &root.transform);
    Mesh mesh;
    mesh.Append(Painted(MeshFactory::Sphere(1.0f, 16, 12), prop.color),
                Pose({0.0f, 1.6f, 0.0f}, glm::quat(1, 0, 0, 0), {0.34f, 0.42f, 0.34f}));
    mesh.Append(Painted(MeshFactory::Cone(0.07f, 0.1f, 8), Shade(prop.color, 0.85f)),
                Move({0.0f, 1.12f, 0.0f}));
    mesh.Append(
        Painted(MeshFactory::Tube({{0.0f, 1.15f, 0.0f}, {0.05f, 0.6f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                  0.008f, 4),
                White));
    ShowPainted(body, std::move(mesh), 0.75f, false);
    PropMotion& bob = body.AddComponent<PropMotion>();
    bob.bobHeight = 0.12f;
    // A period of 2.6 to 3.8 seconds and a separate draw for the phase keep a group of balloons
    // from moving together.
    bob.bobSeconds = 2.6f + Hash01(SeedOf(prop.position)) * 1.2f;
    bob.phase = Hash01(SeedOf(prop.position) + 1u);
    return root;
}

// The size is the width, and the other side is 0.4 of it: size 40 gives 40 by 16. The root keeps
// scale 1 so that wave height and length stay the same for a sea of any size.
GameObject& MakeSea(Scene& scene, const Prop& prop) {
    Prop flat = prop;
    flat.size = 1.0f;
    GameObject& root = Root(scene, "Sea", flat);
    WaterSurface& sea = root.AddComponent<WaterSurface>();
    sea.size = {prop.size, prop.size * 0.4f};
    sea.cornerRadius = 0.0f;
    sea.deepColor = prop.color;
    sea.shallowColor = Mix(prop.color, White, 0.35f);
    sea.shallowColor.a = 0.85f;
    sea.waveHeight = 0.08f;
    sea.waveLength = 3.0f;
    sea.waveSpeed = 0.6f;
    sea.foamWidth = 0.0f;
    sea.subdivisions = 64;
    return root;
}

// ---- Treasure and party ----

GameObject& MakeCoinPile(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "CoinPile", prop);
    const std::uint32_t seed = SeedOf(prop.position);
    Mesh mesh;
    // Each coin uses three draws, which is why the seed moves on by three.
    for (int i = 0; i < 22; ++i) {
        const auto s = seed + static_cast<std::uint32_t>(i) * 3u;
        const float a = TwoPi * Hash01(s);
        // As in the leaf pile, the square root spreads the coins evenly over the disc. Their
        // height falls from about 0.32 at the centre to 0.03 at the rim.
        const float r = 0.42f * std::sqrt(Hash01(s + 1u));
        const float y = 0.03f + (0.42f - r) * 0.7f;
        // Every third coin, starting with the first, gets the darker gold. The tilt stays within
        // 20 degrees either way.
        mesh.Append(Painted(MeshFactory::Cylinder(0.12f, 0.035f, 12), i % 3 ? Gold : GoldDeep),
                    Pose({std::cos(a) * r, y, std::sin(a) * r},
                         Turn(40.0f * (Hash01(s + 2u) - 0.5f), {1, 0, 0.4f})));
    }
    Show(root, std::move(mesh), {Glow(White, 0.25f, 0.8f)});
    return root;
}

// A box with a cylinder lying on it as the rounded lid, gold bands and a lock, and a row of coins
// on top.
GameObject& MakeTreasureChest(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "TreasureChest", prop);
    Mesh mesh = Painted(MeshFactory::RoundedBox({0.8f, 0.42f, 0.5f}, 0.05f, 2), prop.color);
    Mesh placed;
    placed.Append(mesh, Move({0.0f, 0.21f, 0.0f}));
    // The cylinder is laid along +X, so it starts at the left end, -0.4, and covers the box's
    // width of 0.8. Its axis lies at the box's top, so half of it stays hidden inside.
    placed.Append(Painted(MeshFactory::Cylinder(0.25f, 0.8f, 12), Shade(prop.color, 1.1f)),
                  Pose({-0.4f, 0.42f, 0.0f}, Turn(-90.0f, {0, 0, 1}), {1.0f, 1.0f, 1.0f}));
    for (float x : {-0.3f, 0.3f}) {
        // Slightly larger than the box in height and depth, so the gold stands 0.01 proud instead
        // of sharing its faces.
        placed.Append(Painted(MeshFactory::Box({0.07f, 0.44f, 0.52f}), Gold),
                      Move({x, 0.22f, 0.0f}));
    }
    placed.Append(Painted(MeshFactory::Box({0.12f, 0.14f, 0.04f}), Gold),
                  Move({0.0f, 0.4f, -0.26f}));
    for (int i = 0; i < 6; ++i) {
        const float x = -0.25f + 0.1f * static_cast<float>(i);
        // The coins fan out: from left to right the turn goes from -37.5 to 37.5 degrees, and
        // every other coin sits 0.03 higher.
        placed.Append(Painted(MeshFactory::Cylinder(0.09f, 0.03f, 10), Gold),
                      Pose({x, 0.7f + 0.03f * static_cast<float>(i % 2), 0.0f},
                           Turn(15.0f * (i - 2.5f), {0, 0, 1})));
    }
    ShowPainted(root, std::move(placed), 0.5f);
    return root;
}

GameObject& MakeGiftBox(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "GiftBox", prop);
    Mesh mesh;
    mesh.Append(Painted(MeshFactory::RoundedBox({0.5f, 0.45f, 0.5f}, 0.04f, 2), prop.color),
                Move({0.0f, 0.225f, 0.0f}));
    // The two ribbon pieces are 0.01 larger than the box on each side, so they show on its faces
    // without flickering against them. They cross on the lid.
    mesh.Append(Painted(MeshFactory::Box({0.1f, 0.47f, 0.52f}), White), Move({0.0f, 0.225f, 0.0f}));
    mesh.Append(Painted(MeshFactory::Box({0.52f, 0.47f, 0.1f}), White), Move({0.0f, 0.225f, 0.0f}));
    for (float side : {-1.0f, 1.0f}) {
        // Two rings stood on edge and turned 30 degrees in opposite directions form the bow.
        mesh.Append(Painted(MeshFactory::Torus(0.09f, 0.03f, 12, 6), White),
                    Pose({side * 0.08f, 0.5f, 0.0f},
                         Turn(90.0f, {1, 0, 0}) * Turn(side * 30.0f, {0, 0, 1})));
    }
    ShowPainted(root, std::move(mesh), 0.45f);
    return root;
}

// The size is the distance between the poles, while pole height and flags keep their own scale.
// The prop's position is the foot of the first pole, and the line runs along its +X.
GameObject& MakeBunting(Scene& scene, const Prop& prop) {
    Prop flat = prop;
    flat.size = 1.0f;
    GameObject& root = Root(scene, "Bunting", flat);
    const float width = prop.size;
    const float height = 2.2f;
    Mesh mesh;
    for (float x : {0.0f, width}) {
        mesh.Append(Painted(MeshFactory::Cylinder(0.05f, height + 0.1f, 8), White),
                    Move({x, 0.0f, 0.0f}));
    }
    std::vector<glm::vec3> rope;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Half a sine wave lets the rope sag from 2.2 at the poles to 1.85 midway.
        rope.push_back({t * width, height - std::sin(t * Pi) * 0.35f, 0.0f});
    }
    mesh.Append(Painted(MeshFactory::Tube(rope, 0.015f, 5), White));
    const glm::vec4 flags[5] = {prop.color,
                                {1.0f, 0.85f, 0.3f, 1.0f},
                                {0.35f, 0.8f, 0.5f, 1.0f},
                                {0.4f, 0.6f, 1.0f, 1.0f},
                                {0.8f, 0.5f, 1.0f, 1.0f}};
    // About one flag every 0.45 units, but at least three: a width of 4 gives 8 flags.
    const int count = std::max(3, static_cast<int>(width / 0.45f));
    for (int i = 0; i < count; ++i) {
        // Each flag fills 15% to 85% of its share of the rope, which leaves gaps between them.
        // Both upper corners use the rope's own sag formula, so a change to one must be made to
        // the other or the flags come off the rope.
        const float t0 = (static_cast<float>(i) + 0.15f) / count;
        const float t1 = (static_cast<float>(i) + 0.85f) / count;
        const float tm = (t0 + t1) * 0.5f;
        const glm::vec3 a{t0 * width, height - std::sin(t0 * Pi) * 0.35f, 0.0f};
        const glm::vec3 b{t1 * width, height - std::sin(t1 * Pi) * 0.35f, 0.0f};
        const glm::vec3 c{tm * width, height - std::sin(tm * Pi) * 0.35f - 0.32f, 0.0f};
        mesh.Append(Pennant(a, c, b, flags[i % 5]));
    }
    ShowPainted(root, std::move(mesh), 0.2f, false);
    return root;
}

// Twelve small boxes, four across and three down, whose spacing equals their width of 0.16, so
// they touch. The first column begins at 0.12 - 0.08 = 0.04, the surface of the pole.
GameObject& MakeCheckeredFlag(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "CheckeredFlag", prop);
    Mesh mesh = Painted(MeshFactory::Cylinder(0.04f, 2.0f, 8), {0.85f, 0.85f, 0.9f, 1.0f});
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Depends on the column alone, so each column moves forward or back in one piece and
            // the cloth seems to ripple away from the pole.
            const float wave = std::sin(static_cast<float>(column) * 1.2f) * 0.05f;
            mesh.Append(Painted(MeshFactory::Box({0.16f, 0.16f, 0.02f}),
                                (row + column) % 2 == 0 ? Ink : White),
                        Move({0.12f + 0.16f * column, 1.9f - 0.16f * row, wave}));
        }
    }
    ShowPainted(root, std::move(mesh), 0.3f);
    return root;
}

GameObject& MakeTyreStack(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "TyreStack", prop);
    Mesh mesh;
    for (int i = 0; i < 3; ++i) {
        // The tyres are 0.24 thick, so steps of 0.24 make them just touch, and the first rests on
        // the ground. The coloured ring at 0.42 lies on the outermost line of each tyre and half
        // of it stands out.
        const float y = 0.12f + 0.24f * static_cast<float>(i);
        mesh.Append(Painted(MeshFactory::Torus(0.3f, 0.12f, 20, 10), Tyre), Move({0.0f, y, 0.0f}));
        mesh.Append(Painted(MeshFactory::Torus(0.42f, 0.02f, 20, 5), prop.color),
                    Move({0.0f, y, 0.0f}));
    }
    ShowPainted(root, std::move(mesh), 0.3f);
    return root;
}

// A tapering tower with a roof and a dark, flattened door on the -Z side, plus a separate child
// for the sails, so that they can turn while the tower stands.
GameObject& MakeWindmill(Scene& scene, const Prop& prop) {
    GameObject& root = Root(scene, "Windmill", prop);
    Mesh tower = Painted(
        // Its foot closed (the doubled point keeps the wall's shading): its back faces are skipped.
        MeshFactory::Lathe({{0.0f, 0.0f},
                            {0.62f, 0.0f},
                            {0.62f, 0.0f},
                            {0.55f, 1.2f},
                            {0.42f, 2.4f},
                            {0.0f, 2.41f}},
                           12),
        {0.98f, 0.96f, 0.92f, 1.0f});
    tower.Append(Painted(MeshFactory::Cone(0.55f, 0.75f, 12), prop.color),
                 Move({0.0f, 2.35f, 0.0f}));
    tower.Append(Painted(MeshFactory::Capsule(0.17f, 0.6f, 10, 4), Shade(prop.color, 0.6f)),
                 Pose({0.0f, 0.3f, -0.56f}, glm::quat(1, 0, 0, 0), {1.0f, 1.0f, 0.4f}));
    ShowPainted(root, std::move(tower), 0.15f);
    GameObject& hub = scene.CreateObject("Sails", &root.transform);
    hub.transform.localPosition = {0.0f, 2.3f, -0.52f};
    Mesh sails = Painted(MeshFactory::Sphere(0.1f, 10, 8), Bark);
    for (int i = 0; i < 4; ++i) {
        const glm::quat r = Turn(90.0f * static_cast<float>(i), {0, 0, 1});
        // The same quarter turn is applied to the beam's offset and to the beam itself, so each
        // one points straight out from the hub.
        sails.Append(Painted(MeshFactory::Box({0.05f, 1.1f, 0.04f}), Bark),
                     Pose(r * glm::vec3(0, 0.55f, 0), r));
        // Set 0.16 to one side of its beam, the same side on all four, which gives the wheel a
        // direction of turn.
        sails.Append(Painted(MeshFactory::Box({0.28f, 0.8f, 0.02f}), White),
                     Pose(r * glm::vec3(0.16f, 0.65f, 0.0f), r));
    }
    ShowPainted(hub, std::move(sails), 0.2f, false);
    PropMotion& spin = hub.AddComponent<PropMotion>();
    spin.spinAxis = {0.0f, 0.0f, 1.0f};
    // One full turn in 8 seconds.
    spin.spinDegreesPerSecond = 45.0f;
    return root;
}

// ---- Weather ----

GameObject& MakeDrift(Scene& scene, const Prop& prop, const char* name, glm::vec2 size, float fall,
                      float rate, float lifetime) {
    // Shared by the four weather kinds. The size becomes the radius of the ball in which particles
    // appear, so the root must not be scaled by it as well.
    Prop flat = prop;
    flat.size = 1.0f;
    GameObject& root = Root(scene, name, flat);
    ParticleSystem& drift = root.AddComponent<ParticleSystem>();
    drift.shape = ParticleSystem::Shape::Sphere;
    drift.shapeRadius = prop.size;
    drift.emissionRate = rate;
    drift.startLifetime = lifetime;
    drift.startSpeed = {0.05f, 0.3f};
    drift.startSize = size;
    drift.startColor = prop.color;
    drift.endColor = {prop.color.r, prop.color.g, prop.color.b, 0.0f};
    // The fall value is an acceleration along Y: negative sinks, 0 leaves particles hovering and
    // positive lifts them. The small x part adds a steady sideways drift.
    drift.gravity = {0.15f, fall, 0.0f};
    drift.drag = 0.5f;
    // Rate times lifetime is the number alive once the flow is steady, and 8 more leave some
    // slack. Snowfall gives 30 × 7 + 8 = 218; with a smaller limit the stream would be throttled.
    drift.maxParticles = static_cast<int>(rate * lifetime) + 8;
    return root;
}

}  // namespace

namespace StageProps {

// Picks the builder for the prop's kind. Kinds that SceneKit already builds get their position,
// size and colour handed over one by one, and what its function does not take is set on the object
// afterwards. The switch has no default label, so a compiler that checks enum switches can point
// out a kind without a case.
GameObject& Make(Scene& scene, const Prop& prop) {
    const std::uint32_t seed = SeedOf(prop.position);
    switch (prop.kind) {
        case PropKind::Tree: {
            GameObject& tree = SceneKit::MakeTree(scene, prop.position, prop.size, prop.color);
            // MakeTree is given no yaw, so the turn is set here.
            tree.transform.localRotation = Turn(prop.yawDegrees, {0, 1, 0});
            return tree;
        }
        case PropKind::PineTree:
            return MakePine(scene, prop, false);
        case PropKind::SnowyPine:
            return MakePine(scene, prop, true);
        case PropKind::PalmTree:
            return MakePalm(scene, prop);
        case PropKind::Bush:
            return MakeBush(scene, prop);
        case PropKind::Rock:
            // The seed comes from the position, so rocks in different places differ but stay the
            // same from one build to the next.
            return SceneKit::MakeRock(scene, prop.position, prop.size, seed, prop.color);
        case PropKind::Grass:
            return SceneKit::MakeGrassTuft(scene, prop.position, prop.size, seed, prop.color);
        case PropKind::Flower: {
            GameObject& flower = SceneKit::MakeFlower(scene, prop.position, prop.color);
            flower.transform.localScale = glm::vec3(prop.size);
            return flower;
        }
        case PropKind::Mushroom:
            return MakeMushroom(scene, prop);
        case PropKind::Pumpkin:
            return MakePumpkin(scene, prop);
        case PropKind::LeafPile:
            return MakeLeafPile(scene, prop);
        case PropKind::Snowman:
            return MakeSnowman(scene, prop);
        case PropKind::Hill:
            return MakeHill(scene, prop);
        case PropKind::IceCrystal:
            return MakeIceCrystal(scene, prop);
        case PropKind::Cactus:
            return MakeCactus(scene, prop);
        case PropKind::Pyramid:
            return MakePyramid(scene, prop);
        case PropKind::Umbrella:
            return MakeUmbrella(scene, prop);
        case PropKind::Starfish:
            return MakeStarfish(scene, prop);
        case PropKind::BeachBall:
            return MakeBeachBall(scene, prop);
        case PropKind::SandCastle:
            return MakeSandCastle(scene, prop);
        case PropKind::Lollipop:
            return MakeLollipop(scene, prop);
        case PropKind::CandyCane:
            return MakeCandyCane(scene, prop);
        case PropKind::Gumdrop:
            return MakeGumdrop(scene, prop);
        case PropKind::IceCream:
            return MakeIceCream(scene, prop);
        case PropKind::Lantern:
            return MakeLantern(scene, prop);
        case PropKind::GlowFlower:
            return MakeGlowFlower(scene, prop);
        case PropKind::Moon:
            return MakeMoon(scene, prop);
        case PropKind::Star:
            return MakeStar(scene, prop);
        case PropKind::Volcano:
            return MakeVolcano(scene, prop);
        case PropKind::LavaRock:
            return MakeLavaRock(scene, prop);
        case PropKind::LavaStream:
            return MakeLavaStream(scene, prop);
        case PropKind::Fern:
            return MakeFern(scene, prop);
        case PropKind::BigLeafPlant:
            return MakeBigLeafPlant(scene, prop);
        case PropKind::Bamboo:
            return MakeBamboo(scene, prop);
        case PropKind::Waterfall:
            return MakeWaterfall(scene, prop);
        case PropKind::Island:
            return MakeIsland(scene, prop);
        case PropKind::Balloon:
            return MakeBalloon(scene, prop);
        case PropKind::Cloud: {
            GameObject& cloud = SceneKit::MakeCloud(scene, prop.position, prop.size);
            PropMotion& drift = cloud.AddComponent<PropMotion>();
            drift.bobHeight = 0.15f;
            // A slow bob of 6 to 9 seconds; the phase uses the next seed, so clouds with similar
            // periods still drift apart.
            drift.bobSeconds = 6.0f + 3.0f * Hash01(seed);
            drift.phase = Hash01(seed + 1u);
            return cloud;
        }
        case PropKind::Sea:
            return MakeSea(scene, prop);
        case PropKind::CoinPile:
            return MakeCoinPile(scene, prop);
        case PropKind::TreasureChest:
            return MakeTreasureChest(scene, prop);
        case PropKind::GiftBox:
            return MakeGiftBox(scene, prop);
        case PropKind::Bunting:
            return MakeBunting(scene, prop);
        case PropKind::CheckeredFlag:
            return MakeCheckeredFlag(scene, prop);
        case PropKind::TyreStack:
            return MakeTyreStack(scene, prop);
        case PropKind::Windmill:
            return MakeWindmill(scene, prop);
        case PropKind::Snowfall:
            return MakeDrift(scene, prop, "Snowfall", {0.06f, 0.12f}, -0.5f, 30.0f, 7.0f);
        case PropKind::Fireflies:
            return MakeDrift(scene, prop, "Fireflies", {0.08f, 0.14f}, 0.0f, 10.0f, 3.5f);
        case PropKind::FallingLeaves:
            return MakeDrift(scene, prop, "FallingLeaves", {0.1f, 0.16f}, -0.4f, 8.0f, 6.0f);
        case PropKind::Sparkles:
            return MakeDrift(scene, prop, "Sparkles", {0.06f, 0.12f}, 0.6f, 14.0f, 2.0f);
    }
    // Reached for a kind value without a case. An empty object at the origin keeps the returned
    // reference valid.
    return scene.CreateObject("Prop");
}

// Six half circles in the XY plane, with both feet at the height of the given centre. The radius
// belongs to the middle line of the outermost band.
GameObject& MakeRainbow(Scene& scene, const glm::vec3& center, float radius) {
    GameObject& root = scene.CreateObject("Rainbow");
    root.transform.localPosition = center;
    const glm::vec4 bands[6] = {{1.0f, 0.35f, 0.35f, 1.0f}, {1.0f, 0.62f, 0.25f, 1.0f},
                                {1.0f, 0.9f, 0.3f, 1.0f},   {0.4f, 0.85f, 0.4f, 1.0f},
                                {0.35f, 0.65f, 1.0f, 1.0f}, {0.65f, 0.45f, 1.0f, 1.0f}};
    const float width = 0.16f;
    Mesh mesh;
    for (int b = 0; b < 6; ++b) {
        std::vector<glm::vec3> arc;
        // Each band lies 0.256 further in, less than the 0.32 thickness of a tube, so neighbours
        // overlap without gaps. A radius of 3.4 gives an innermost arc of 2.12; the radius must
        // stay above 5 × 0.256 = 1.28 or the inner arcs collapse.
        const float r = radius - width * static_cast<float>(b) * 1.6f;
        for (int i = 0; i <= 32; ++i) {
            const float a = Pi * static_cast<float>(i) / 32.0f;
            arc.push_back({std::cos(a) * r, std::sin(a) * r, 0.0f});
        }
        mesh.Append(Painted(MeshFactory::Tube(arc, width, 8), bands[b]));
    }
    Show(root, std::move(mesh), {Glow(White, 0.55f, 0.3f)}, false);
    return root;
}

// A particle system has one start colour, so each confetti colour gets its own emitter at the same
// spot. An empty list gives an object that emits nothing.
GameObject& MakeConfetti(Scene& scene, const glm::vec3& position,
                         const std::vector<glm::vec4>& colors) {
    GameObject& root = scene.CreateObject("Confetti");
    root.transform.localPosition = position;
    for (const glm::vec4& color : colors) {
        GameObject& burst = scene.CreateObject("Burst", &root.transform);
        ParticleSystem& bits = burst.AddComponent<ParticleSystem>();
        bits.emissionRate = 14.0f;
        bits.burstCount = 16;
        bits.startLifetime = 2.4f;
        bits.startSpeed = {5.0f, 8.0f};
        bits.startSize = {0.1f, 0.18f};
        bits.startColor = color;
        bits.endColor = {color.r, color.g, color.b, 0.0f};
        bits.gravity = {0.0f, -4.0f, 0.0f};
        bits.drag = 0.6f;
        bits.coneAngle = 35.0f;
        bits.shapeRadius = 0.6f;
        // Room for the opening burst of 16 and the steady 14 × 2.4 ≈ 34 that can be alive together
        // with it. The limit holds per colour, so four colours allow up to 240 pieces.
        bits.maxParticles = 60;
    }
    return root;
}

}  // namespace StageProps
