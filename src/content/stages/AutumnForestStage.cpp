// Stage 3: an autumn forest of red and golden trees, pumpkins, mushrooms and falling leaves; one
// long winding track.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// The colours stand above Recipe because it reads them while it is built, and namespace-scope
// objects in one file are initialised in the order they are defined. This one paints three trees,
// a leaf pile, the second leaf fall and part of the confetti, so a change shows in all of those.
const glm::vec4 Maple{0.93f, 0.35f, 0.2f, 1.0f};
// Tints the first of the two FallingLeaves entries, while Maple tints the other, so the two falls
// differ. Two trees, a leaf pile and the confetti use it too.
const glm::vec4 Amber{1.0f, 0.62f, 0.18f, 1.0f};
// Goes on two trees, a leaf pile and the confetti, but on neither leaf fall. The track's rail has
// a literal of its own and does not follow a change here.
const glm::vec4 Golden{1.0f, 0.8f, 0.25f, 1.0f};
// The darkest of the four leaf colours, used on one tree and one leaf pile and left out of the
// confetti.
const glm::vec4 Rust{0.78f, 0.32f, 0.18f, 1.0f};
const glm::vec4 Evergreen{0.25f, 0.5f, 0.32f, 1.0f};
// Shares its name with a prop kind: Kind::Pumpkin picks the shape, the bare Pumpkin is this
// colour. The completion pumpkins use it as well as the three that stand in the stage.
const glm::vec4 Pumpkin{1.0f, 0.55f, 0.12f, 1.0f};
const glm::vec4 Toadstool{0.9f, 0.2f, 0.18f, 1.0f};
// Sets one stage mushroom apart from the three Toadstool ones, and colours the completion mushroom
// at x 0, between the pumpkins at -1.5 and 1.5.
const glm::vec4 Chanterelle{1.0f, 0.72f, 0.3f, 1.0f};
// Reaches only the three Grass props. The recipe's grass block has its own rootColor and tipColor,
// so recolouring all the grass means changing both places.
const glm::vec4 DryGrass{0.72f, 0.62f, 0.3f, 1.0f};
const glm::vec4 Pebble{0.72f, 0.68f, 0.66f, 1.0f};

// The track winds from the cabin at the back right, across to the left and back behind the pool:
// its end is 1.8 up and 2.5 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Autumn Forest",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "AutumnForest",
        },
    .look =
        {
            .skyTop = {0.45f, 0.6f, 0.92f},
            .horizon = {0.98f, 0.86f, 0.7f, 1.0f},
            .fog = {0.98f, 0.86f, 0.7f},
            .fogStart = 22.0f,
            .fogEnd = 65.0f,
            .ambientSky = {0.7f, 0.64f, 0.62f},
            .ambientGround = {0.5f, 0.36f, 0.24f},
            .hasGround = true,
            .ground = {0.7f, 0.55f, 0.28f, 1.0f},
            .lights = {.sunEuler = {40.0f, -50.0f, 0.0f},
                       .sunColor = {1.0f, 0.88f, 0.72f},
                       .sunIntensity = 1.0f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {1.0f, 0.75f, 0.45f}},
            .track = {.color = {0.7f, 0.48f, 0.3f, 1.0f}, .railColor = {1.0f, 0.78f, 0.3f, 1.0f}},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.66f, 0.5f, 0.38f, 1.0f},
                     .rimColor = {0.9f, 0.82f, 0.7f, 1.0f},
                     .floorColor = {0.5f, 0.75f, 0.8f, 1.0f}},
            .waterShallow = {0.5f, 0.82f, 0.95f, 0.75f},
            .waterDeep = {0.12f, 0.42f, 0.78f, 0.9f},
            .spawnerRoof = {0.9f, 0.42f, 0.25f, 1.0f},
            .dropletBody = {0.35f, 0.72f, 1.0f, 1.0f},
            .dropletAccent = {1.0f, 0.55f, 0.25f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.4f,
        },
    .tracks =
        {
            {"PathForest",
             {{1.7f, 1.3f, 5.6f},
              {-0.3f, 1.35f, 6.1f},
              {-2.5f, 1.42f, 5.6f},
              {-2.2f, 1.5f, 4.3f},
              {0.2f, 1.56f, 4.2f},
              {2.6f, 1.62f, 3.8f},
              {2.4f, 1.7f, 2.6f},
              {0.9f, 1.8f, 2.3f}}},
        },
    .spawner = {1.9f, 0.0f, 6.5f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.0f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.0f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Tree, {-4.3f, 0.0f, 7.4f}, 1.6f, Maple},
            {Kind::Tree, {4.6f, 0.0f, 5.8f}, 1.5f, Amber},
            {Kind::Tree, {-5.0f, 0.0f, 3.0f}, 1.3f, Golden},
            {Kind::Tree, {5.0f, 0.0f, 1.8f}, 1.3f, Rust},
            {Kind::Tree, {-0.8f, 0.0f, 10.6f}, 1.7f, Amber},
            {Kind::Tree, {2.6f, 0.0f, 9.8f}, 1.5f, Maple},
            {Kind::Tree, {-6.4f, 0.0f, -1.2f}, 1.4f, Golden},
            {Kind::Tree, {6.3f, 0.0f, -0.6f}, 1.5f, Maple},
            {Kind::PineTree, {-3.2f, 0.0f, 9.6f}, 1.6f, Evergreen},
            {Kind::PineTree, {5.6f, 0.0f, 8.8f}, 1.5f, Evergreen},
            {Kind::Pumpkin, {-3.0f, 0.0f, -1.4f}, 1.2f, Pumpkin, 20.0f},
            {Kind::Pumpkin, {-2.5f, 0.0f, -2.1f}, 0.8f, Pumpkin, -30.0f},
            {Kind::Pumpkin, {3.6f, 0.0f, 0.5f}, 1.0f, Pumpkin},
            {Kind::Mushroom, {2.9f, 0.0f, -1.7f}, 1.3f, Toadstool},
            {Kind::Mushroom, {3.4f, 0.0f, -1.2f}, 0.9f, Toadstool},
            {Kind::Mushroom, {-4.3f, 0.0f, 1.1f}, 1.0f, Chanterelle},
            {Kind::Mushroom, {0.6f, 0.0f, 5.0f}, 0.9f, Toadstool},
            {Kind::LeafPile, {-3.4f, 0.0f, 0.4f}, 1.4f, Maple},
            {Kind::LeafPile, {3.6f, 0.0f, 3.0f}, 1.2f, Amber},
            {Kind::LeafPile, {-1.0f, 0.0f, 4.8f}, 1.0f, Golden},
            {Kind::LeafPile, {1.8f, 0.0f, -2.8f}, 1.1f, Rust},
            {Kind::Rock, {-2.0f, 0.0f, -2.8f}, 0.4f, Pebble},
            {Kind::Rock, {4.0f, 0.0f, 4.4f}, 0.35f, Pebble},
            {Kind::Grass, {-3.8f, 0.0f, 5.2f}, 1.2f, DryGrass},
            {Kind::Grass, {3.8f, 0.0f, -2.4f}, 1.2f, DryGrass},
            {Kind::Grass, {-4.0f, 0.0f, -0.2f}, 1.0f, DryGrass},
            {Kind::FallingLeaves, {0.0f, 6.0f, 3.0f}, 6.0f, Amber},
            {Kind::FallingLeaves, {-2.0f, 6.5f, 6.0f}, 5.0f, Maple},
        },
    .fences =
        {
            {{-6.0f, 0.0f, 8.6f}, {-4.6f, 0.0f, 8.9f}, {-3.2f, 0.0f, 8.6f}},
            {{4.0f, 0.0f, 8.2f}, {5.4f, 0.0f, 7.6f}, {6.6f, 0.0f, 7.8f}},
        },
    .fenceColor = {0.6f, 0.4f, 0.26f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.3f,
            .confettiColors = {Maple, Amber, Golden, {0.5f, 0.85f, 1.0f, 1.0f}},
            .props =
                {
                    {Kind::Pumpkin, {-1.5f, 0.0f, -2.3f}, 1.0f, Pumpkin},
                    {Kind::Pumpkin, {1.5f, 0.0f, -2.3f}, 1.0f, Pumpkin, 40.0f},
                    {Kind::Mushroom, {0.0f, 0.0f, -2.4f}, 1.0f, Chanterelle},
                },
        },
    .grass =
        {
            .stripWidth = 0.62f,
            .bladeHeight = 0.24f,
            .bladesPerSquareUnit = 300.0f,
            .rootColor = {0.42f, 0.3f, 0.12f, 1.0f},
            .tipColor = {0.9f, 0.6f, 0.3f, 1.0f},
            .windStrength = 0.16f,
        },
    .sceneProps =
        {
            {.kind = SceneKind::PicnicTable,
             .position = {-3.3f, 0.0f, 2.9f},
             .size = 1.6f,
             .yawDegrees = 90.0f},
            {.kind = SceneKind::ClockPost,
             .position = {3.3f, 0.0f, 2.0f},
             .size = 1.1f,
             .color = {0.55f, 0.36f, 0.22f, 1.0f},
             .yawDegrees = 15.0f},
            {.kind = SceneKind::PaperPlane,
             .position = {-2.9f, 1.05f, 2.2f},
             .size = 1.2f,
             .watch = {-7.0f, 5.0f, 7.0f}},
        },
};

}  // namespace

// The recipe leaves goal, reward, delay, speed and droplet scale to StageProgression::Apply, which
// finds its row by exact name: "Autumn Forest" must match the row's text, space included, or Apply
// throws. With the present row the caller's copy ends up with goal 180, reward 50, delay 1.5,
// speed 1.1 and scale 1. stageSprite, spelled without the space, plays no part in that match; it
// names the picture texture.
StageRecipe Stages::AutumnForest() {
    // Hands out a copy, so the progression numbers written into it never reach the const Recipe.
    // Recipe is set up at program start, so a static initialiser in another file must not count on
    // it being ready.
    return Recipe;
}
