// Stage 10: islands floating above the clouds; the pool sits on the big one, the spawner on a
// small one behind it, and three bridges of track span the gap.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// The colours must stay above Recipe: globals in one source file are initialised from top to
// bottom, and Recipe reads these while it is being built. This shade goes to the pool's island at
// z 0.3 and to two distant ones. Trees and bushes that stand on the outlying islands are separate
// entries with the same height, such as the tree and island both at {-6, 1.5, 9}, so moving an
// island means moving its plant too.
const glm::vec4 IslandGrass{0.42f, 0.76f, 0.34f, 1.0f};
// Used for the spawner's island at z 6.9, so that it stands apart from the darker pool island in
// front of it, and for two outlying islands. The spawner's island and the spawner field repeat the
// same x and z, so shift them together, along with the track starts at z 6.0.
const glm::vec4 IslandGrassLight{0.52f, 0.82f, 0.38f, 1.0f};
// Colours two trees and the bush. The grass blades don't use it: their root and tip colours are
// written out in the grass block.
const glm::vec4 Leaf{0.4f, 0.78f, 0.36f, 1.0f};
// The most widely shared accent: three trees, a flower, a balloon, the drifting balloon and the
// confetti all take it, so a change here shows both during play and in the completion scene.
const glm::vec4 Blossom{1.0f, 0.7f, 0.82f, 1.0f};
// Used by one flower and one completion balloon, but not among the four confetti colours.
const glm::vec4 Peach{1.0f, 0.72f, 0.5f, 1.0f};
// Not the backdrop, whose skyTop and horizon are separate literals in the look block. This one
// tints the clock sign, a completion balloon and part of the confetti.
const glm::vec4 Sky{0.45f, 0.7f, 1.0f, 1.0f};
// Shared by a flower, a balloon and the confetti.
const glm::vec4 Sunny{1.0f, 0.85f, 0.3f, 1.0f};
// Colours the spawner roof, a flower and some confetti. The track's railColor repeats the same
// numbers as a literal, so change both to keep the rails matching the roof.
const glm::vec4 Lilac{0.72f, 0.6f, 1.0f, 1.0f};
// Only the single rock behind the spawner uses this.
const glm::vec4 Pebble{0.85f, 0.82f, 0.9f, 1.0f};
// Colours the four still clouds in props. The two DriftingCloud entries give no colour and so keep
// the default of their type; a change here does not reach them.
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// The tracks run as bridges with no posts; the ends are 1.75 to 1.8 up and at most 2.7 units from
// the landing point, over the pool's island.
const StageRecipe Recipe{
    .data =
        {
            .name = "Sky Islands",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "SkyIslands",
        },
    .look =
        {
            .skyTop = {0.38f, 0.6f, 1.0f},
            .horizon = {0.66f, 0.8f, 1.0f, 1.0f},
            .fog = {0.7f, 0.82f, 1.0f},
            .fogStart = 22.0f,
            .fogEnd = 70.0f,
            .ambientSky = {0.7f, 0.72f, 0.88f},
            .ambientGround = {0.62f, 0.6f, 0.7f},
            .hasGround = false,
            .ground = {0.0f, 0.0f, 0.0f, 1.0f},
            .lights = {.sunEuler = {45.0f, -35.0f, 0.0f},
                       .sunColor = {1.0f, 0.96f, 0.9f},
                       .sunIntensity = 1.0f},
            .track = {.color = {1.0f, 0.97f, 0.92f, 1.0f},
                      .railColor = {0.72f, 0.6f, 1.0f, 1.0f},
                      .supportSpacing = 0.0f},
            .trackGlow = 0.05f,
            .pool = {.wallColor = {0.98f, 0.92f, 0.98f, 1.0f},
                     .rimColor = {1.0f, 0.8f, 0.88f, 1.0f},
                     .floorColor = {0.6f, 0.85f, 1.0f, 1.0f}},
            .waterShallow = {0.5f, 0.88f, 1.0f, 0.75f},
            .waterDeep = {0.15f, 0.45f, 0.95f, 0.9f},
            .spawnerRoof = Lilac,
            .dropletBody = {0.15f, 0.5f, 0.95f, 1.0f},  // deeper than the sky they jump against
            .dropletAccent = {1.0f, 0.6f, 0.8f, 1.0f},
            .dropletGlow = 0.05f,
            .shadowStrength = 0.3f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.6f, 1.3f, 6.0f},
              {-2.4f, 1.35f, 5.8f},
              {-3.1f, 1.45f, 4.3f},
              {-2.6f, 1.6f, 3.0f},
              {-1.5f, 1.75f, 2.3f}}},
            {"PathMiddle",
             {{0.0f, 1.3f, 6.0f}, {0.8f, 1.4f, 5.0f}, {-0.7f, 1.55f, 4.0f}, {0.0f, 1.8f, 2.9f}}},
            {"PathRight",
             {{0.6f, 1.3f, 6.0f},
              {2.4f, 1.35f, 5.8f},
              {3.1f, 1.45f, 4.3f},
              {2.6f, 1.6f, 3.0f},
              {1.5f, 1.75f, 2.3f}}},
        },
    .spawner = {0.0f, 0.0f, 6.9f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.0f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.5f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Island, {0.0f, -0.02f, 0.3f}, 3.9f, IslandGrass},
            {Kind::Island, {0.0f, -0.02f, 6.9f}, 1.9f, IslandGrassLight},
            {Kind::Island, {-6.0f, 1.5f, 9.0f}, 1.8f, IslandGrass},
            {Kind::Island, {6.5f, -1.0f, 8.0f}, 2.0f, IslandGrassLight},
            {Kind::Island, {-5.5f, -2.5f, 0.5f}, 1.3f, IslandGrassLight},
            {Kind::Island, {5.2f, 2.5f, 16.0f}, 1.6f, IslandGrass},
            {Kind::Tree, {-6.0f, 1.5f, 9.0f}, 1.4f, Blossom},
            {Kind::Tree, {6.5f, -1.0f, 8.2f}, 1.5f, Leaf},
            {Kind::Tree, {5.2f, 2.5f, 16.0f}, 1.2f, Blossom},
            {Kind::Tree, {-3.0f, 0.0f, -1.4f}, 0.9f, Blossom},
            {Kind::Tree, {3.1f, 0.0f, -1.0f}, 0.9f, Leaf},
            {Kind::Bush, {-5.5f, -2.5f, 0.5f}, 0.9f, Leaf},
            {Kind::Flower, {-2.8f, 0.0f, 1.2f}, 1.6f, Peach},
            {Kind::Flower, {2.8f, 0.0f, 1.4f}, 1.6f, Lilac},
            {Kind::Flower, {-2.2f, 0.0f, -2.3f}, 1.6f, Sunny},
            {Kind::Flower, {2.2f, 0.0f, -2.4f}, 1.6f, Blossom},
            {Kind::Rock, {-1.2f, 0.0f, 7.8f}, 0.3f, Pebble},
            {Kind::Cloud, {0.0f, -5.0f, 12.0f}, 3.0f, White},
            {Kind::Cloud, {-8.0f, 4.0f, 20.0f}, 2.0f, White},
            {Kind::Cloud, {8.0f, 6.0f, 24.0f}, 2.4f, White},
            {Kind::Cloud, {-2.0f, -6.0f, -2.0f}, 2.6f, White},
            {Kind::Balloon, {-4.0f, 1.0f, 5.0f}, 1.6f, Sunny},
            {Kind::Balloon, {4.2f, 1.4f, 4.4f}, 1.6f, Blossom},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.6f,
            .confettiColors = {Blossom, Sunny, Sky, Lilac},
            .props =
                {
                    {Kind::Balloon, {-1.8f, 0.5f, -2.0f}, 1.2f, Sky},
                    {Kind::Balloon, {1.8f, 0.5f, -2.0f}, 1.2f, Peach},
                },
        },
    .grass =
        {
            .stripWidth = 0.62f,
            .bladeHeight = 0.2f,
            .bladesPerSquareUnit = 320.0f,
            .rootColor = {0.24f, 0.52f, 0.26f, 1.0f},
            .tipColor = {0.66f, 0.93f, 0.5f, 1.0f},
            .windStrength = 0.18f,
        },
    .sceneProps =
        {
            {.kind = SceneKind::DriftingBalloon,
             .position = {-2.0f, 1.6f, 9.5f},
             .size = 1.0f,
             .color = Blossom,
             .velocity = {0.3f, 0.0f, 0.0f}},
            {.kind = SceneKind::DriftingCloud,
             .position = {-5.0f, -3.5f, 4.0f},
             .size = 2.2f,
             .velocity = {0.2f, 0.0f, 0.0f}},
            {.kind = SceneKind::DriftingCloud,
             .position = {4.5f, -4.0f, 2.0f},
             .size = 2.4f,
             .velocity = {0.15f, 0.0f, 0.0f}},
            {.kind = SceneKind::ClockSign,
             .position = {2.6f, 0.0f, 6.9f},
             .size = 0.9f,
             .color = Sky},
        },
    .sunTurnDegreesPerSecond = 6.0f,
};

}  // namespace

// The only way for other files to reach Recipe, which is private to this one. It returns by value,
// so a caller can assign to fields of its result without altering the recipe that later calls
// copy.
StageRecipe Stages::SkyIslands() {
    return Recipe;
}
