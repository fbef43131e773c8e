// Stage 7: a garden at night, lit by paper lanterns, glowing flowers and fireflies under the moon;
// three tracks.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// Four of the seven trees. The night colours are dark in themselves, so the trees stay dim
// whatever the lights do; Recipe reads them while it is initialised, so they stay above it.
const glm::vec4 NightLeaf{0.2f, 0.42f, 0.42f, 1.0f};
// The other three trees, a shade darker and bluer.
const glm::vec4 NightLeafDeep{0.15f, 0.32f, 0.38f, 1.0f};
// Three of the five standing lanterns, the clock post, one confetti colour and the swarm that
// appears on completion. The point light over the pool has its own, similar literal, (1.0, 0.75,
// 0.45), which has to be changed by hand to match.
const glm::vec4 LanternWarm{1.0f, 0.72f, 0.35f, 1.0f};
// The other two lanterns, placed so that each side of the pool has one of each colour nearby. It
// is not among the confetti colours.
const glm::vec4 LanternRose{1.0f, 0.5f, 0.55f, 1.0f};
// Besides three glow flowers and a completion lantern, this colours the track rails, so a change
// shows along all three tracks.
const glm::vec4 GlowCyan{0.45f, 0.95f, 1.0f, 1.0f};
// Also the spawner's roof. The droplet accent repeats the same numbers as a literal and does not
// follow a change here.
const glm::vec4 GlowViolet{0.75f, 0.55f, 1.0f, 1.0f};
// Three glow flowers, one confetti colour and the second completion lantern.
const glm::vec4 GlowPink{1.0f, 0.55f, 0.85f, 1.0f};
// Both swarms that are there from the start; the completion swarm uses the warm lantern colour
// instead, so it stands out from them.
const glm::vec4 Firefly{0.85f, 1.0f, 0.5f, 1.0f};
// Tints the moon prop alone. The light that falls on the stage is set by sunColor, which is
// bluish, so changing this does not change how the garden is lit.
const glm::vec4 Moonlight{1.0f, 0.97f, 0.85f, 1.0f};
// One colour for all six stars; only their places and sizes, 0.9 to 1.3, tell them apart.
const glm::vec4 Starlight{1.0f, 1.0f, 0.9f, 1.0f};
// Used by the three placed tufts. This recipe has no grass block, so there are no blade colours
// here to keep in step with it.
const glm::vec4 NightGrass{0.18f, 0.4f, 0.35f, 1.0f};
// The two rocks; the koi pond's rim has its own stone colour in ScenePropKit.cpp.
const glm::vec4 NightStone{0.45f, 0.48f, 0.6f, 1.0f};

// Two tracks swing out either side and a third weaves down the middle; every end is 1.75 to 1.8
// up and at most 2.7 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Night Garden",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "NightGarden",
        },
    .look =
        {
            .skyTop = {0.04f, 0.06f, 0.2f},
            .horizon = {0.2f, 0.2f, 0.42f, 1.0f},
            .fog = {0.16f, 0.17f, 0.36f},
            .fogStart = 20.0f,
            .fogEnd = 60.0f,
            .ambientSky = {0.3f, 0.34f, 0.55f},
            .ambientGround = {0.18f, 0.2f, 0.3f},
            .hasGround = true,
            .ground = {0.22f, 0.42f, 0.4f, 1.0f},
            .lights = {.sunEuler = {50.0f, 30.0f, 0.0f},
                       .sunColor = {0.6f, 0.7f, 1.0f},
                       .sunIntensity = 0.55f,
                       .pointPosition = {0.0f, 3.0f, 0.5f},
                       .pointColor = {1.0f, 0.75f, 0.45f},
                       .pointIntensity = 1.2f,
                       .pointRange = 10.0f},
            .track = {.color = {0.55f, 0.5f, 0.8f, 1.0f}, .railColor = GlowCyan},
            .trackGlow = 0.35f,
            .pool = {.wallColor = {0.45f, 0.42f, 0.62f, 1.0f},
                     .rimColor = {0.75f, 0.78f, 0.95f, 1.0f},
                     .floorColor = {0.3f, 0.5f, 0.75f, 1.0f}},
            .waterShallow = {0.4f, 0.8f, 1.0f, 0.8f},
            .waterDeep = {0.1f, 0.3f, 0.75f, 0.92f},
            .spawnerRoof = GlowViolet,
            .dropletBody = {0.45f, 0.9f, 1.0f, 1.0f},
            .dropletAccent = {0.75f, 0.55f, 1.0f, 1.0f},
            .dropletGlow = 0.35f,
            .shadowStrength = 0.25f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.6f, 1.3f, 5.8f},
              {-2.5f, 1.35f, 5.5f},
              {-3.1f, 1.45f, 4.1f},
              {-2.6f, 1.6f, 2.9f},
              {-1.5f, 1.75f, 2.3f}}},
            {"PathMiddle",
             {{0.0f, 1.3f, 5.8f}, {0.8f, 1.4f, 4.9f}, {-0.7f, 1.55f, 4.0f}, {0.0f, 1.8f, 2.9f}}},
            {"PathRight",
             {{0.6f, 1.3f, 5.8f},
              {2.5f, 1.35f, 5.5f},
              {3.1f, 1.45f, 4.1f},
              {2.6f, 1.6f, 2.9f},
              {1.5f, 1.75f, 2.3f}}},
        },
    .spawner = {0.0f, 0.0f, 6.6f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.2f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.3f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Moon, {-9.0f, 16.0f, 40.0f}, 2.4f, Moonlight},
            {Kind::Star, {6.0f, 17.0f, 42.0f}, 1.2f, Starlight},
            {Kind::Star, {2.0f, 20.0f, 44.0f}, 1.0f, Starlight},
            {Kind::Star, {-3.0f, 19.0f, 42.0f}, 0.9f, Starlight},
            {Kind::Star, {10.0f, 14.0f, 40.0f}, 1.1f, Starlight},
            {Kind::Star, {-13.0f, 21.0f, 46.0f}, 1.0f, Starlight},
            {Kind::Star, {13.0f, 22.0f, 46.0f}, 1.3f, Starlight},
            {Kind::Tree, {-4.4f, 0.0f, 7.4f}, 1.6f, NightLeaf},
            {Kind::Tree, {4.5f, 0.0f, 6.6f}, 1.5f, NightLeafDeep},
            {Kind::Tree, {-5.2f, 0.0f, 2.8f}, 1.3f, NightLeafDeep},
            {Kind::Tree, {5.2f, 0.0f, 2.0f}, 1.3f, NightLeaf},
            {Kind::Tree, {-0.8f, 0.0f, 10.6f}, 1.7f, NightLeaf},
            {Kind::Tree, {-6.4f, 0.0f, -1.4f}, 1.4f, NightLeafDeep},
            {Kind::Tree, {6.4f, 0.0f, -0.8f}, 1.5f, NightLeaf},
            {Kind::Lantern, {-3.2f, 0.0f, -1.2f}, 1.0f, LanternWarm},
            {Kind::Lantern, {3.0f, 0.0f, -1.6f}, 1.0f, LanternRose, 180.0f},
            {Kind::Lantern, {-3.6f, 0.0f, 4.8f}, 1.1f, LanternRose},
            {Kind::Lantern, {3.8f, 0.0f, 4.0f}, 1.1f, LanternWarm, 180.0f},
            {Kind::Lantern, {1.8f, 0.0f, 8.6f}, 1.0f, LanternWarm},
            {Kind::GlowFlower, {-2.6f, 0.0f, 0.8f}, 1.6f, GlowCyan},
            {Kind::GlowFlower, {-2.9f, 0.0f, 1.4f}, 1.6f, GlowPink},
            {Kind::GlowFlower, {2.7f, 0.0f, 0.8f}, 1.6f, GlowViolet},
            {Kind::GlowFlower, {3.0f, 0.0f, 1.4f}, 1.6f, GlowCyan},
            {Kind::GlowFlower, {-0.2f, 0.0f, 4.6f}, 1.5f, GlowPink},
            {Kind::GlowFlower, {-2.2f, 0.0f, -2.6f}, 1.6f, GlowViolet},
            {Kind::GlowFlower, {2.3f, 0.0f, -2.7f}, 1.6f, GlowPink},
            {Kind::GlowFlower, {1.2f, 0.0f, 6.8f}, 1.5f, GlowCyan},
            {Kind::Mushroom, {-1.6f, 0.0f, 7.6f}, 1.0f, GlowViolet},
            {Kind::Grass, {-3.4f, 0.0f, 0.2f}, 1.3f, NightGrass},
            {Kind::Grass, {3.4f, 0.0f, 0.0f}, 1.2f, NightGrass},
            {Kind::Grass, {-3.9f, 0.0f, 6.2f}, 1.2f, NightGrass},
            {Kind::Rock, {-2.8f, 0.0f, -2.2f}, 0.35f, NightStone},
            {Kind::Rock, {4.0f, 0.0f, 5.4f}, 0.4f, NightStone},
            {Kind::Fireflies, {0.0f, 2.2f, 3.0f}, 5.0f, Firefly},
            {Kind::Fireflies, {0.0f, 1.4f, -1.0f}, 4.0f, Firefly},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {GlowCyan, GlowViolet, GlowPink, LanternWarm},
            .props =
                {
                    {Kind::Lantern, {-1.8f, 0.0f, -2.3f}, 0.8f, GlowCyan},
                    {Kind::Lantern, {1.4f, 0.0f, -2.3f}, 0.8f, GlowPink},
                    {Kind::Fireflies, {0.0f, 2.0f, 0.0f}, 3.0f, LanternWarm},
                },
        },
    .sceneProps =
        {
            {.kind = SceneKind::KoiPond,
             .position = {3.6f, 0.0f, 2.6f},
             .size = 1.0f,
             .color = {1.0f, 0.5f, 0.2f, 1.0f}},
            {.kind = SceneKind::ClockPost,
             .position = {-3.4f, 0.0f, 2.3f},
             .size = 1.1f,
             .color = LanternWarm,
             .yawDegrees = -15.0f},
        },
};

}  // namespace

// The left and right tracks are exact mirror images: each point has the same height and depth with
// x negated, for example (-3.1, 1.45, 4.1) and (3.1, 1.45, 4.1). An edit to one side needs the
// same edit on the other to keep the stage even. The pond is 0.98 units in radius with its rim
// stones, so at x 3.6 it reaches in to about 2.62.
StageRecipe Stages::NightGarden() {
    // The caller gets its own StageRecipe by value. The grass member is not named in Recipe, so it
    // keeps its default, while fences is given as an empty list and fenceColor then has no fence
    // to paint.
    return Recipe;
}
