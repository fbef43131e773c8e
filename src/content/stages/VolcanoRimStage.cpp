// Stage 8: the rim of a smoking volcano, dark basalt crossed by glowing lava; the cool pool is the
// only water around. Three tracks.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;

// Tints the volcano and the long stream in front of it. The cone's base at z 30 is nearly 42 units
// from the camera, between fogStart at 24 and fogEnd at 75. All eight colours have to stay above
// Recipe: objects in one file are initialised from top to bottom and the table copies these values
// while it is built, so a colour moved below it could still read as zeros.
const glm::vec4 Lava{1.0f, 0.45f, 0.12f, 1.0f};
// Brighter than Lava, for the four streams nearest the pool. The track rails and the completion
// confetti use it too, so a change here shows in all three places.
const glm::vec4 LavaHot{1.0f, 0.68f, 0.2f, 1.0f};
// LavaRock takes its colour as the glow of its cracks, so this does not tint the stone itself.
const glm::vec4 Ember{1.0f, 0.35f, 0.15f, 1.0f};
// Slightly lighter than the ground, 0.5 against 0.42 in red, which lets the three small rocks
// stand out from it.
const glm::vec4 Ash{0.5f, 0.46f, 0.5f, 1.0f};
// Darker than the ground, for the two hills at z 16 and 18 on either side of the view towards the
// volcano.
const glm::vec4 Obsidian{0.32f, 0.28f, 0.34f, 1.0f};
// For the two tufts placed as props. They have nothing to do with the blades that grow on tracks,
// which this stage does not set up.
const glm::vec4 Scorched{0.45f, 0.5f, 0.3f, 1.0f};
// IceCrystal is tinted by the colour it is given, so a warm one turns it into an orange crystal.
// The pair stands at x -3 and 3, which is 0.9 outside the pool's inner half-width of 2.1.
const glm::vec4 Crystal{1.0f, 0.55f, 0.35f, 1.0f};
// Kept for the full pool: it colours confetti and the two crystals that appear at z -2.3, on the
// camera's side of the water.
const glm::vec4 CoolBlue{0.45f, 0.8f, 1.0f, 1.0f};

// The side tracks curl in from the spawner, the middle one drops straight with a wiggle; the ends
// are 1.75 to 1.8 up and at most 2.7 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Volcano Rim",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "VolcanoRim",
        },
    .look =
        {
            .skyTop = {0.3f, 0.2f, 0.38f},
            .horizon = {0.95f, 0.62f, 0.5f, 1.0f},
            .fog = {0.84f, 0.54f, 0.48f},
            .fogStart = 24.0f,
            .fogEnd = 75.0f,
            .ambientSky = {0.55f, 0.45f, 0.5f},
            .ambientGround = {0.45f, 0.25f, 0.18f},
            .hasGround = true,
            .ground = {0.42f, 0.36f, 0.38f, 1.0f},
            .lights = {.sunEuler = {35.0f, -20.0f, 0.0f},
                       .sunColor = {1.0f, 0.78f, 0.62f},
                       .sunIntensity = 0.9f,
                       .pointPosition = {0.0f, 2.5f, 4.0f},
                       .pointColor = {1.0f, 0.5f, 0.2f},
                       .pointIntensity = 1.0f,
                       .pointRange = 12.0f},
            .track = {.color = {0.62f, 0.6f, 0.66f, 1.0f}, .railColor = LavaHot},
            .trackGlow = 0.15f,
            .pool = {.wallColor = {0.38f, 0.34f, 0.4f, 1.0f},
                     .rimColor = {0.62f, 0.6f, 0.66f, 1.0f},
                     .floorColor = {0.4f, 0.65f, 0.85f, 1.0f}},
            .waterShallow = {0.45f, 0.85f, 1.0f, 0.78f},
            .waterDeep = {0.1f, 0.4f, 0.9f, 0.92f},
            .spawnerRoof = {0.95f, 0.4f, 0.2f, 1.0f},
            .dropletBody = {0.35f, 0.78f, 1.0f, 1.0f},
            .dropletAccent = {0.2f, 0.45f, 1.0f, 1.0f},
            .dropletGlow = 0.12f,
            .shadowStrength = 0.4f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.6f, 1.3f, 5.8f},
              {-2.2f, 1.35f, 6.2f},
              {-3.2f, 1.45f, 5.0f},
              {-2.0f, 1.55f, 3.9f},
              {-2.8f, 1.65f, 2.8f},
              {-1.5f, 1.75f, 2.3f}}},
            {"PathMiddle",
             {{0.0f, 1.3f, 5.8f}, {-0.8f, 1.4f, 4.9f}, {0.7f, 1.55f, 4.0f}, {0.0f, 1.8f, 2.9f}}},
            {"PathRight",
             {{0.6f, 1.3f, 5.8f},
              {2.2f, 1.35f, 6.2f},
              {3.2f, 1.45f, 5.0f},
              {2.0f, 1.55f, 3.9f},
              {2.8f, 1.65f, 2.8f},
              {1.5f, 1.75f, 2.3f}}},
        },
    .spawner = {0.0f, 0.0f, 6.6f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.2f, 3.0f},
            .depth = 1.0f,
            .cornerRadius = 1.1f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Volcano, {2.0f, 0.0f, 30.0f}, 16.0f, Lava},
            {Kind::Hill, {-12.0f, 0.0f, 18.0f}, 8.0f, Obsidian},
            {Kind::Hill, {12.0f, 0.0f, 16.0f}, 7.0f, Obsidian},
            {Kind::LavaStream, {-9.0f, 0.0f, 13.0f}, 9.0f, Lava, 12.0f},
            {Kind::LavaStream, {-8.0f, 0.0f, -3.6f}, 5.0f, LavaHot, -20.0f},
            {Kind::LavaStream, {4.4f, 0.0f, -3.2f}, 5.0f, LavaHot, 30.0f},
            {Kind::LavaStream, {-5.6f, 0.0f, -1.4f}, 6.0f, LavaHot, -75.0f},
            {Kind::LavaStream, {5.4f, 0.0f, -1.8f}, 6.0f, LavaHot, -105.0f},
            {Kind::LavaRock, {-3.4f, 0.0f, -1.2f}, 1.1f, Ember},
            {Kind::LavaRock, {3.4f, 0.0f, -1.6f}, 1.0f, Ember},
            {Kind::LavaRock, {-4.4f, 0.0f, 3.2f}, 1.3f, Ember},
            {Kind::LavaRock, {4.4f, 0.0f, 2.6f}, 1.2f, Ember},
            {Kind::LavaRock, {-4.2f, 0.0f, 7.6f}, 1.5f, Ember},
            {Kind::LavaRock, {4.6f, 0.0f, 7.0f}, 1.4f, Ember},
            {Kind::LavaRock, {0.6f, 0.0f, 10.4f}, 1.6f, Ember},
            {Kind::IceCrystal, {-3.0f, 0.0f, 0.8f}, 0.9f, Crystal},
            {Kind::IceCrystal, {3.0f, 0.0f, 0.6f}, 0.8f, Crystal},
            {Kind::Rock, {-2.2f, 0.0f, -2.8f}, 0.4f, Ash},
            {Kind::Rock, {2.4f, 0.0f, -2.7f}, 0.35f, Ash},
            {Kind::Rock, {-0.6f, 0.0f, 4.6f}, 0.35f, Ash},
            {Kind::Grass, {-3.6f, 0.0f, -2.2f}, 1.1f, Scorched},
            {Kind::Grass, {3.6f, 0.0f, -2.6f}, 1.0f, Scorched},
            {Kind::Sparkles, {0.0f, 0.5f, 6.0f}, 6.0f, {1.0f, 0.6f, 0.25f, 0.9f}},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors =
                {LavaHot, CoolBlue, {1.0f, 0.9f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
            .props =
                {
                    {Kind::IceCrystal, {-1.6f, 0.0f, -2.3f}, 0.9f, CoolBlue},
                    {Kind::IceCrystal, {1.6f, 0.0f, -2.3f}, 0.9f, CoolBlue},
                },
        },
};

}  // namespace

// Fields the table leaves out keep their defaults: a grass strip width of 0 means no blades on the
// tracks, and empty camera stops give the debug button its two standard views. Designated
// initialisers must follow the order of the struct's members. The pool values depend on each
// other: a depth of 1.0 with a goal fraction of 0.8 puts the mark at 0.8, just under the landing
// height of 0.9.
StageRecipe Stages::VolcanoRim() {
    // Returns a full copy, vectors included, so the caller can fill in gameplay values without
    // touching the table.
    return Recipe;
}
