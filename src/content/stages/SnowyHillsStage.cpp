// Stage 4: snowy hills with frosted pines, snowmen and ice crystals under falling snow; two tracks
// that part at the igloo-white spawner and meet behind the pool.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;

// Four of the eight pines take this tint and four take PineDeep. MakePine multiplies the tint by
// 0.9 to 1.08 for each tier, so this green of 0.5 shows as 0.45 to 0.54 within one tree.
const glm::vec4 Pine{0.2f, 0.5f, 0.42f, 1.0f};
// Darker than Pine in each colour channel. Its green reaches at most 0.42 × 1.08 ≈ 0.45, about
// where Pine's shading starts, so the two kinds of tree stay distinct even after the random
// shading.
const glm::vec4 PineDeep{0.16f, 0.42f, 0.38f, 1.0f};
// MakeHill brightens a hill's tint by up to 1.02. The blue here gives 0.98 × 1.02 ≈ 0.9996, just
// under the limit of 1 where Shade cuts a channel off; a higher value would lose some of the
// speckle.
const glm::vec4 SnowWhite{0.86f, 0.9f, 0.98f, 1.0f};
// Bluer and darker than SnowWhite. The left and the farthest hill use it, so the SnowWhite hill on
// the right stands out from both.
const glm::vec4 Drift{0.74f, 0.82f, 0.96f, 1.0f};
// MakeIceCrystal blends this toward white by 0.3 times a spike's height, so the red of the tallest
// spike becomes 0.65 + 0.35 × 0.3 ≈ 0.76.
const glm::vec4 Ice{0.65f, 0.88f, 1.0f, 1.0f};
// On a snowman the prop colour tints the ring round its neck and nothing else; the body keeps the
// shared snow colour.
const glm::vec4 Scarlet{0.92f, 0.25f, 0.3f, 1.0f};
// Before completion the Mint snowman stands right of the pool and the Scarlet one left; the pair
// in the completion decoration swaps sides.
const glm::vec4 Mint{0.3f, 0.8f, 0.6f, 1.0f};
const glm::vec4 Frost{0.82f, 0.86f, 0.92f, 1.0f};
// Used for one of the four confetti colours. The spawner roof has the same values written out
// separately, so changing this leaves the roof as it is.
const glm::vec4 Sky{0.55f, 0.78f, 1.0f, 1.0f};

// Two mirrored tracks swing out around the spawner and end 1.75 up, 2.6 units from the landing
// point, one either side of the pool's back.
const StageRecipe Recipe{
    .data =
        {
            .name = "Snowy Hills",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "SnowyHills",
        },
    .look =
        {
            .skyTop = {0.5f, 0.68f, 0.95f},
            .horizon = {0.88f, 0.92f, 1.0f, 1.0f},
            .fog = {0.88f, 0.92f, 1.0f},
            .fogStart = 22.0f,
            .fogEnd = 65.0f,
            .ambientSky = {0.6f, 0.66f, 0.82f},
            .ambientGround = {0.45f, 0.48f, 0.6f},
            .hasGround = true,
            .ground = {0.7f, 0.79f, 0.93f, 1.0f},
            .lights = {.sunEuler = {45.0f, -25.0f, 0.0f},
                       .sunColor = {0.95f, 0.96f, 1.0f},
                       .sunIntensity = 0.75f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {0.8f, 0.85f, 1.0f},
                       .pointIntensity = 0.2f},
            .track = {.color = {0.85f, 0.93f, 1.0f, 1.0f}, .railColor = {0.92f, 0.3f, 0.35f, 1.0f}},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.55f, 0.72f, 0.95f, 1.0f},
                     .rimColor = {1.0f, 1.0f, 1.0f, 1.0f},
                     .floorColor = {0.6f, 0.82f, 0.95f, 1.0f}},
            .waterShallow = {0.55f, 0.85f, 1.0f, 0.75f},
            .waterDeep = {0.15f, 0.45f, 0.88f, 0.9f},
            .spawnerRoof = {0.55f, 0.78f, 1.0f, 1.0f},
            .dropletBody = {0.2f, 0.55f, 1.0f, 1.0f},  // deeper than the pale snow
            .dropletAccent = {0.9f, 0.3f, 0.4f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.3f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.5f, 1.3f, 5.8f},
              {-2.4f, 1.35f, 5.6f},
              {-3.0f, 1.45f, 4.2f},
              {-2.5f, 1.6f, 3.0f},
              {-1.2f, 1.75f, 2.4f}}},
            {"PathRight",
             {{0.5f, 1.3f, 5.8f},
              {2.4f, 1.35f, 5.6f},
              {3.0f, 1.45f, 4.2f},
              {2.5f, 1.6f, 3.0f},
              {1.2f, 1.75f, 2.4f}}},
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
            {Kind::Hill, {-9.0f, 0.0f, 14.0f}, 7.0f, Drift},
            {Kind::Hill, {8.0f, 0.0f, 16.0f}, 8.0f, SnowWhite},
            {Kind::Hill, {0.0f, 0.0f, 22.0f}, 9.0f, Drift},
            {Kind::SnowyPine, {-4.4f, 0.0f, 7.4f}, 1.7f, Pine},
            {Kind::SnowyPine, {4.5f, 0.0f, 6.6f}, 1.6f, PineDeep},
            {Kind::SnowyPine, {-5.2f, 0.0f, 3.2f}, 1.4f, PineDeep},
            {Kind::SnowyPine, {5.2f, 0.0f, 2.4f}, 1.5f, Pine},
            {Kind::SnowyPine, {-1.6f, 0.0f, 10.0f}, 1.8f, Pine},
            {Kind::SnowyPine, {2.2f, 0.0f, 9.6f}, 1.6f, PineDeep},
            {Kind::SnowyPine, {-6.4f, 0.0f, -1.2f}, 1.5f, Pine},
            {Kind::SnowyPine, {6.5f, 0.0f, -0.6f}, 1.6f, PineDeep},
            {Kind::Snowman, {-3.3f, 0.0f, -1.0f}, 1.0f, Scarlet, 15.0f},
            {Kind::Snowman, {3.6f, 0.0f, 3.8f}, 0.8f, Mint, -20.0f},
            {Kind::IceCrystal, {3.2f, 0.0f, -1.6f}, 1.1f, Ice},
            {Kind::IceCrystal, {-3.6f, 0.0f, 2.2f}, 0.8f, Ice},
            {Kind::IceCrystal, {0.2f, 0.0f, 4.4f}, 0.7f, Ice},
            {Kind::Rock, {-2.4f, 0.0f, -2.7f}, 0.4f, Frost},
            {Kind::Rock, {2.4f, 0.0f, -2.8f}, 0.35f, Frost},
            {Kind::Rock, {-3.8f, 0.0f, 5.2f}, 0.45f, Frost},
            {Kind::Snowfall, {0.0f, 9.0f, 4.0f}, 8.0f, {1.0f, 1.0f, 1.0f, 0.95f}},
        },
    .fences =
        {
            {{-6.0f, 0.0f, 9.0f}, {-4.6f, 0.0f, 9.4f}, {-3.2f, 0.0f, 9.5f}},
            {{3.6f, 0.0f, 9.2f}, {5.0f, 0.0f, 9.0f}, {6.4f, 0.0f, 8.6f}},
        },
    .fenceColor = {0.62f, 0.42f, 0.3f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Scarlet, Mint, Sky, SnowWhite},
            .props =
                {
                    {Kind::Snowman, {-1.7f, 0.0f, -2.4f}, 0.7f, Mint},
                    {Kind::Snowman, {1.7f, 0.0f, -2.4f}, 0.7f, Scarlet},
                    {Kind::IceCrystal, {0.0f, 0.0f, -2.5f}, 0.8f, Ice},
                },
        },
};

}  // namespace

// Hands out a copy, so a caller may alter its recipe without touching the shared one. Recipe's
// lists are filled while the program's globals are initialised, so call this after that stage, not
// from another file's global initialiser.
StageRecipe Stages::SnowyHills() {
    return Recipe;
}
