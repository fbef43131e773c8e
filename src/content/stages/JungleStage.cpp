// Stage 9: a deep green jungle with a waterfall, bamboo, ferns and giant leaves; three tracks
// from a spawner at the back right.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;

// Recipe below reads these colours while it is being initialised, and objects at file scope are
// set up from top to bottom, so they have to stay above it. This green goes to two of the five
// trees and to one big-leaf plant.
const glm::vec4 Canopy{0.2f, 0.62f, 0.3f, 1.0f};
// Covers the other three trees. On either side of the stage the two greens alternate from front to
// back, so neighbouring crowns stay apart: on the right z 1.0 is deep, 6.4 is light and 10.6 is
// deep.
const glm::vec4 CanopyDeep{0.12f, 0.48f, 0.28f, 1.0f};
// Lifts the undergrowth out of the dark greens: both palms, one big-leaf plant and two of the five
// ferns use it.
const glm::vec4 Lime{0.5f, 0.82f, 0.3f, 1.0f};
// The remaining three ferns and two of the four big-leaf plants.
const glm::vec4 FernGreen{0.3f, 0.7f, 0.3f, 1.0f};
// Shared by the three bamboo clumps, which differ in place and size but not in colour.
const glm::vec4 Bamboo{0.62f, 0.8f, 0.38f, 1.0f};
// Ties the waterfall to the two rocks, so a change here recolours all the stone together.
const glm::vec4 Moss{0.45f, 0.55f, 0.42f, 1.0f};
// Appears during play on one flower, then again in the confetti and on a completion flower.
const glm::vec4 Hibiscus{1.0f, 0.3f, 0.45f, 1.0f};
// Two flowers, one confetti colour and the right-hand completion flower.
const glm::vec4 Orchid{0.85f, 0.45f, 1.0f, 1.0f};
// Also the rail colour of the tracks, so changing it for the flowers repaints the rails. The
// droplet accent is a separate literal with a slightly lower green, 0.6 against 0.68, and does not
// follow.
const glm::vec4 Mango{1.0f, 0.68f, 0.2f, 1.0f};
// No prop uses this one; it colours the spawner's roof and the fourth kind of confetti.
const glm::vec4 Parrot{0.2f, 0.75f, 1.0f, 1.0f};
// Close to the middle of the grass blades' root and tip colours, (0.26, 0.56, 0.22), so the three
// placed tufts blend with the blades. Those two colours are literals in Recipe and must be changed
// along with it.
const glm::vec4 JungleGrass{0.22f, 0.55f, 0.25f, 1.0f};

// The three tracks fan out from the spawner: one far round the left, one down the middle, one
// round the right; the ends are 1.75 to 1.8 up and at most 2.7 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Jungle",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "Jungle",
        },
    .look =
        {
            .skyTop = {0.35f, 0.65f, 0.9f},
            .horizon = {0.75f, 0.92f, 0.82f, 1.0f},
            .fog = {0.68f, 0.86f, 0.75f},
            .fogStart = 20.0f,
            .fogEnd = 60.0f,
            .ambientSky = {0.55f, 0.7f, 0.62f},
            .ambientGround = {0.3f, 0.4f, 0.25f},
            .hasGround = true,
            .ground = {0.32f, 0.62f, 0.3f, 1.0f},
            .lights = {.sunEuler = {55.0f, -40.0f, 0.0f},
                       .sunColor = {1.0f, 0.96f, 0.82f},
                       .sunIntensity = 1.0f},
            .track = {.color = {0.78f, 0.6f, 0.4f, 1.0f}, .railColor = Mango},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.62f, 0.66f, 0.55f, 1.0f},
                     .rimColor = {0.85f, 0.85f, 0.75f, 1.0f},
                     .floorColor = {0.45f, 0.8f, 0.7f, 1.0f}},
            .waterShallow = {0.45f, 0.9f, 0.85f, 0.75f},
            .waterDeep = {0.05f, 0.5f, 0.6f, 0.9f},
            .spawnerRoof = Parrot,
            .dropletBody = {0.3f, 0.85f, 0.95f, 1.0f},
            .dropletAccent = {1.0f, 0.6f, 0.2f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.4f,
        },
    .tracks =
        {
            {"PathLeft",
             {{1.0f, 1.3f, 5.7f},
              {-1.0f, 1.35f, 6.2f},
              {-2.9f, 1.45f, 5.2f},
              {-2.8f, 1.6f, 3.4f},
              {-1.5f, 1.75f, 2.4f}}},
            {"PathMiddle",
             {{1.3f, 1.3f, 5.6f}, {0.2f, 1.4f, 4.8f}, {-0.6f, 1.55f, 3.8f}, {0.0f, 1.8f, 2.9f}}},
            {"PathRight",
             {{2.2f, 1.3f, 5.7f}, {3.3f, 1.4f, 4.6f}, {2.9f, 1.55f, 3.2f}, {1.5f, 1.75f, 2.4f}}},
        },
    .spawner = {1.6f, 0.0f, 6.5f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.2f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.4f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Waterfall, {-3.5f, 0.0f, 12.0f}, 1.4f, Moss, 10.0f},
            {Kind::Tree, {-5.0f, 0.0f, 7.0f}, 1.9f, CanopyDeep},
            {Kind::Tree, {5.0f, 0.0f, 6.4f}, 1.8f, Canopy},
            {Kind::Tree, {4.0f, 0.0f, 10.6f}, 2.0f, CanopyDeep},
            {Kind::Tree, {-6.6f, 0.0f, 1.6f}, 1.6f, Canopy},
            {Kind::Tree, {6.6f, 0.0f, 1.0f}, 1.7f, CanopyDeep},
            {Kind::PalmTree, {-4.6f, 0.0f, -1.8f}, 1.3f, Lime, 190.0f},
            {Kind::PalmTree, {4.8f, 0.0f, -2.2f}, 1.2f, Lime, -15.0f},
            {Kind::Bamboo, {-4.4f, 0.0f, 4.4f}, 1.0f, Bamboo},
            {Kind::Bamboo, {4.4f, 0.0f, 3.6f}, 0.9f, Bamboo},
            {Kind::Bamboo, {0.0f, 0.0f, 9.4f}, 1.0f, Bamboo},
            {Kind::BigLeafPlant, {-3.2f, 0.0f, -1.2f}, 1.4f, FernGreen},
            {Kind::BigLeafPlant, {3.2f, 0.0f, -1.0f}, 1.3f, Lime},
            {Kind::BigLeafPlant, {-3.6f, 0.0f, 2.0f}, 1.2f, Canopy},
            {Kind::BigLeafPlant, {3.8f, 0.0f, 6.8f}, 1.3f, FernGreen},
            {Kind::Fern, {3.4f, 0.0f, 1.6f}, 1.4f, FernGreen},
            {Kind::Fern, {-1.8f, 0.0f, -2.8f}, 1.2f, Lime},
            {Kind::Fern, {2.0f, 0.0f, -2.9f}, 1.2f, FernGreen},
            {Kind::Fern, {-0.8f, 0.0f, 4.6f}, 1.0f, Lime},
            {Kind::Fern, {-2.4f, 0.0f, 8.4f}, 1.3f, FernGreen},
            {Kind::Flower, {-2.7f, 0.0f, 0.4f}, 2.0f, Hibiscus},
            {Kind::Flower, {2.8f, 0.0f, 0.2f}, 2.0f, Orchid},
            {Kind::Flower, {1.0f, 0.0f, 4.4f}, 1.8f, Mango},
            {Kind::Flower, {-3.0f, 0.0f, 5.8f}, 1.8f, Orchid},
            {Kind::Rock, {-2.6f, 0.0f, -2.4f}, 0.4f, Moss},
            {Kind::Rock, {2.9f, 0.0f, 4.6f}, 0.45f, Moss},
            {Kind::Grass, {-3.8f, 0.0f, 0.8f}, 1.4f, JungleGrass},
            {Kind::Grass, {3.9f, 0.0f, -0.2f}, 1.3f, JungleGrass},
            {Kind::Grass, {0.4f, 0.0f, 7.6f}, 1.3f, JungleGrass},
            {Kind::Fireflies, {0.0f, 2.5f, 4.0f}, 5.0f, {1.0f, 1.0f, 0.7f, 0.8f}},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Hibiscus, Orchid, Mango, Parrot},
            .props =
                {
                    {Kind::Flower, {-1.4f, 0.0f, -2.3f}, 2.2f, Hibiscus},
                    {Kind::Flower, {0.0f, 0.0f, -2.4f}, 2.2f, Mango},
                    {Kind::Flower, {1.4f, 0.0f, -2.3f}, 2.2f, Orchid},
                },
        },
    .grass =
        {
            .stripWidth = 0.62f,
            .bladeHeight = 0.26f,
            .bladesPerSquareUnit = 360.0f,
            .rootColor = {0.1f, 0.34f, 0.14f, 1.0f},
            .tipColor = {0.42f, 0.78f, 0.3f, 1.0f},
            .windStrength = 0.08f,
        },
};

}  // namespace

// The three tracks start at z 5.6 to 5.7, just in front of the spawner at z 6.5, and climb from
// 1.3 to 1.75 or 1.8; moving the spawner means moving their first points too. The camera stands
// about 15.3 units from the pool's centre, the root of 11.8 squared plus 9.8 squared, which is
// nearer than the 20 where the fog starts.
StageRecipe Stages::Jungle() {
    // Returned by value, so the caller holds its own StageRecipe and the constant here stays as
    // written. Members that Recipe leaves out, such as sceneProps, keep their defaults.
    return Recipe;
}
