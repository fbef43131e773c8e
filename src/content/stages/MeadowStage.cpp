// Stage 1: a sunny meadow with a windmill, flowers and a fence; one track.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// Three of the seven trees and one bush take this lighter green. Like the other colours it must
// stay above Recipe, which reads it while it is being initialised.
const glm::vec4 Leaf{0.42f, 0.78f, 0.32f, 1.0f};
// The other four trees and the second bush, mixed among the lighter ones so that the ring of trees
// is not one flat green.
const glm::vec4 LeafDeep{0.25f, 0.65f, 0.35f, 1.0f};
// Used by the six placed tufts. It lies near the middle of the blade colours in the grass block,
// (0.39, 0.67, 0.26) between root and tip, so tufts and blades read as one growth; change the
// three together.
const glm::vec4 GrassTuft{0.33f, 0.65f, 0.27f, 1.0f};
// All four rocks share it, and only their sizes vary, from 0.28 to 0.45.
const glm::vec4 Pebble{0.8f, 0.78f, 0.85f, 1.0f};
// Spread over three meadow flowers, one bouncing flower, the confetti, two completion flowers and
// a completion balloon. The rail colour is a separate literal and does not follow a change here.
const glm::vec4 Pink{1.0f, 0.5f, 0.7f, 1.0f};
// Follows the same pattern as the pink: three meadow flowers, one bouncing flower, the confetti,
// and one flower and one balloon on completion.
const glm::vec4 Yellow{1.0f, 0.86f, 0.3f, 1.0f};
// Three meadow flowers, the third bouncing flower, the confetti and one completion flower; neither
// balloon uses it.
const glm::vec4 Lilac{0.72f, 0.55f, 1.0f, 1.0f};

// World units, Y up; the camera looks along +Z at the pool. The track leaves the spawner's door,
// swings out right and comes back behind the pool; its end is 1.75 up, 2.9 units from the landing
// point: a jump (10 up, at most 2.5 units/s across) has about 2.1 s in the air, 5 units of reach.
const StageRecipe Recipe{
    .data =
        {
            .name = "Meadow",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "Meadow",
        },
    .look =
        {
            .skyTop = {0.42f, 0.68f, 1.0f},
            .horizon = {0.8f, 0.93f, 1.0f, 1.0f},
            .fog = {0.8f, 0.93f, 1.0f},
            .fogStart = 24.0f,
            .fogEnd = 70.0f,
            .ambientSky = {0.62f, 0.68f, 0.8f},
            .ambientGround = {0.42f, 0.4f, 0.3f},
            .hasGround = true,
            .ground = {0.49f, 0.8f, 0.35f, 1.0f},
            .lights = {},
            .track = {.color = {0.98f, 0.93f, 0.8f, 1.0f}, .railColor = {1.0f, 0.55f, 0.62f, 1.0f}},
            .trackGlow = 0.0f,
            .pool = {},
            .waterShallow = {0.45f, 0.85f, 1.0f, 0.75f},
            .waterDeep = {0.1f, 0.45f, 0.9f, 0.9f},
            .spawnerRoof = {0.35f, 0.7f, 1.0f, 1.0f},
            .dropletBody = {0.3f, 0.68f, 1.0f, 1.0f},
            .dropletAccent = {0.18f, 0.45f, 0.95f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.35f,
        },
    .tracks =
        {
            {"PathMeadow",
             {{-1.6f, 1.3f, 5.4f},
              {0.4f, 1.35f, 5.9f},
              {2.5f, 1.45f, 5.1f},
              {2.7f, 1.55f, 3.7f},
              {1.1f, 1.65f, 2.8f},
              {-0.9f, 1.75f, 2.6f}}},
        },
    .spawner = {-1.8f, 0.0f, 6.3f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.2f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.2f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Windmill, {2.9f, 0.0f, 8.2f}, 1.1f, {0.95f, 0.45f, 0.4f, 1.0f}, -20.0f},
            {Kind::Tree, {-4.4f, 0.0f, 7.6f}, 1.5f, Leaf},
            {Kind::Tree, {5.0f, 0.0f, 5.6f}, 1.4f, LeafDeep},
            {Kind::Tree, {-5.2f, 0.0f, 2.6f}, 1.2f, LeafDeep},
            {Kind::Tree, {4.9f, 0.0f, 1.4f}, 1.2f, Leaf},
            {Kind::Tree, {-1.5f, 0.0f, 11.0f}, 1.6f, LeafDeep},
            {Kind::Tree, {-6.5f, 0.0f, -1.5f}, 1.4f, Leaf},
            {Kind::Tree, {6.4f, 0.0f, -0.8f}, 1.5f, LeafDeep},
            {Kind::Bush, {-3.4f, 0.0f, 5.0f}, 1.0f, Leaf},
            {Kind::Bush, {3.9f, 0.0f, 3.0f}, 0.9f, LeafDeep},
            {Kind::Rock, {-3.1f, 0.0f, -1.4f}, 0.45f, Pebble},
            {Kind::Rock, {-2.8f, 0.0f, -0.5f}, 0.28f, Pebble},
            {Kind::Rock, {3.1f, 0.0f, -1.6f}, 0.38f, Pebble},
            {Kind::Rock, {0.9f, 0.0f, 4.3f}, 0.3f, Pebble},
            {Kind::Grass, {-3.4f, 0.0f, 0.6f}, 1.3f, GrassTuft},
            {Kind::Grass, {3.3f, 0.0f, 0.2f}, 1.2f, GrassTuft},
            {Kind::Grass, {-0.6f, 0.0f, 4.2f}, 1.0f, GrassTuft},
            {Kind::Grass, {-2.4f, 0.0f, -2.6f}, 1.2f, GrassTuft},
            {Kind::Grass, {2.5f, 0.0f, -2.8f}, 1.0f, GrassTuft},
            {Kind::Grass, {1.8f, 0.0f, 6.8f}, 1.3f, GrassTuft},
            {Kind::Flower, {-2.6f, 0.0f, 0.9f}, 1.2f, Pink},
            {Kind::Flower, {-2.9f, 0.0f, 1.3f}, 1.2f, Yellow},
            {Kind::Flower, {2.7f, 0.0f, 0.8f}, 1.2f, Lilac},
            {Kind::Flower, {3.0f, 0.0f, 1.4f}, 1.2f, Pink},
            {Kind::Flower, {0.9f, 0.0f, 3.8f}, 1.2f, Yellow},
            {Kind::Flower, {-0.3f, 0.0f, 3.6f}, 1.2f, Lilac},
            {Kind::Flower, {-3.6f, 0.0f, -2.0f}, 1.2f, Yellow},
            {Kind::Flower, {3.6f, 0.0f, -2.4f}, 1.2f, Pink},
            {Kind::Flower, {1.4f, 0.0f, 4.6f}, 1.2f, Lilac},
        },
    .fences =
        {
            {{-6.0f, 0.0f, 9.6f},
             {-4.0f, 0.0f, 9.8f},
             {-2.0f, 0.0f, 9.9f},
             {0.0f, 0.0f, 9.9f},
             {2.0f, 0.0f, 9.9f},
             {4.0f, 0.0f, 9.8f},
             {6.0f, 0.0f, 9.6f}},
        },
    .fenceColor = {0.8f, 0.56f, 0.34f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Pink, Yellow, Lilac, {0.4f, 0.85f, 1.0f, 1.0f}},
            .props =
                {
                    {Kind::Flower, {-1.6f, 0.0f, -2.2f}, 1.6f, Pink},
                    {Kind::Flower, {-0.6f, 0.0f, -2.3f}, 1.6f, Yellow},
                    {Kind::Flower, {0.5f, 0.0f, -2.3f}, 1.6f, Lilac},
                    {Kind::Flower, {1.5f, 0.0f, -2.2f}, 1.6f, Pink},
                    {Kind::Balloon, {-2.9f, 0.0f, 1.6f}, 1.2f, Pink},
                    {Kind::Balloon, {2.9f, 0.0f, 1.8f}, 1.2f, Yellow},
                },
        },
    .grass =
        {
            .stripWidth = 0.62f,
            .bladeHeight = 0.22f,
            .bladesPerSquareUnit = 340.0f,
            .rootColor = {0.2f, 0.46f, 0.16f, 1.0f},
            .tipColor = {0.58f, 0.88f, 0.36f, 1.0f},
            .windStrength = 0.12f,
        },
    .sceneProps =
        {
            {.kind = SceneKind::PicnicTable,
             .position = {-3.0f, 0.0f, 3.0f},
             .size = 1.7f,
             .yawDegrees = 90.0f},
            {.kind = SceneKind::ClockPost,
             .position = {3.3f, 0.0f, 2.1f},
             .size = 1.1f,
             .color = {0.95f, 0.45f, 0.4f, 1.0f},
             .yawDegrees = 15.0f},
            {.kind = SceneKind::ClockSign,
             .position = {-3.3f, 0.0f, 5.9f},
             .size = 1.0f,
             .color = {0.8f, 0.56f, 0.34f, 1.0f}},
            {.kind = SceneKind::BounceFlower,
             .position = {3.3f, 0.0f, 4.5f},
             .size = 2.2f,
             .color = Pink,
             .watch = {2.7f, 1.55f, 3.9f}},
            {.kind = SceneKind::BounceFlower,
             .position = {1.4f, 0.0f, 6.9f},
             .size = 2.2f,
             .color = Yellow,
             .watch = {0.9f, 1.37f, 5.9f}},
            {.kind = SceneKind::BounceFlower,
             .position = {0.2f, 0.0f, 1.95f},
             .size = 1.8f,
             .color = Lilac,
             .watch = {0.2f, 1.7f, 2.7f}},
            {.kind = SceneKind::DriftingBalloon,
             .position = {-3.0f, 0.7f, 8.8f},
             .size = 0.9f,
             .color = {1.0f, 0.45f, 0.35f, 1.0f},
             .velocity = {0.3f, 0.0f, 0.0f}},
            {.kind = SceneKind::DriftingCloud,
             .position = {-6.0f, 9.0f, 24.0f},
             .size = 1.6f,
             .velocity = {0.25f, 0.0f, 0.0f}},
            {.kind = SceneKind::DriftingCloud,
             .position = {5.0f, 10.5f, 26.0f},
             .size = 2.0f,
             .velocity = {0.18f, 0.0f, 0.0f}},
            {.kind = SceneKind::DriftingCloud,
             .position = {0.5f, 12.5f, 30.0f},
             .size = 1.4f,
             .velocity = {0.3f, 0.0f, 0.0f}},
            {.kind = SceneKind::PaperPlane,
             .position = {-2.6f, 1.1f, 2.1f},
             .size = 1.2f,
             .watch = {-7.0f, 5.0f, 6.0f}},
        },
};

}  // namespace

// Several scene props depend on numbers elsewhere in Recipe. Each bouncing flower's watch point
// lies on or close to the track: the third, (0.2, 1.7, 2.7), sits between the last two track
// points, where x 0.2 is 45 percent of the way and gives about (0.2, 1.695, 2.71). If the track
// moves, these points must move with it, or the flowers watch empty air.
StageRecipe Stages::Meadow() {
    // The paper plane's end point depends on the picnic table. The teapot stands at (0.52, 0.645,
    // 0.2) in the table's frame; a turn of 90 degrees makes that (0.2, 0.645, -0.52), the size of
    // 1.7 makes it about (0.34, 1.10, -0.88), and adding the table's position gives (-2.66, 1.10,
    // 2.12). The plane ends at (-2.6, 1.1, 2.1), so moving, turning or resizing the table calls
    // for a new end point. The empty braces for lights and for the pool's look keep the defaults
    // of those types.
    return Recipe;
}
