// Stage 2: a sandy beach by the sea, with palms, parasols and a sand castle; one track.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// Darker of the two palm greens, on three of the five palms; the other two take FrondLight so the
// trees do not all look alike. The unnamed namespace keeps this Frond apart from the Frond the
// bonus and desert stages define with their own values.
const glm::vec4 Frond{0.3f, 0.72f, 0.35f, 1.0f};
const glm::vec4 FrondLight{0.45f, 0.8f, 0.3f, 1.0f};
// Shared by the spawner roof, one umbrella, one ball, one starfish, the confetti and a completion
// ball, so a change here recolours fixed scenery and the celebration together.
const glm::vec4 Coral{1.0f, 0.45f, 0.45f, 1.0f};
// In the standing scene this is on one starfish only; its other uses are the confetti, a ball and
// a starfish that belong to the completion set.
const glm::vec4 Sunny{1.0f, 0.8f, 0.25f, 1.0f};
const glm::vec4 Teal{0.2f, 0.75f, 0.75f, 1.0f};
// Ground colour. The track is within 0.02 of it in each channel (0.86, 0.66, 0.44), so the blue
// rails do most of the work of setting the track off. The sand castle has its own lighter tone,
// 0.93 against 0.86 in red, to stand out from the ground.
const glm::vec4 Sand{0.86f, 0.68f, 0.46f, 1.0f};
const glm::vec4 Shell{1.0f, 0.62f, 0.55f, 1.0f};
// Has about twice the red of Frond, 0.62 against 0.3, so the low tufts look drier than the palm
// leaves near them.
const glm::vec4 DuneGrass{0.62f, 0.72f, 0.35f, 1.0f};
const glm::vec4 Pebble{0.86f, 0.8f, 0.74f, 1.0f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// The track leaves the beach hut at the back right, runs left along the sea and comes back behind
// the pool; its end is 1.75 up and 2.7 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Beach",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "Beach",
        },
    .look =
        {
            .skyTop = {0.3f, 0.62f, 1.0f},
            .horizon = {0.78f, 0.93f, 1.0f, 1.0f},
            .fog = {0.78f, 0.93f, 1.0f},
            .fogStart = 30.0f,
            .fogEnd = 90.0f,
            .ambientSky = {0.66f, 0.72f, 0.82f},
            .ambientGround = {0.55f, 0.48f, 0.36f},
            .hasGround = true,
            .ground = Sand,
            .lights = {.sunEuler = {55.0f, -40.0f, 0.0f},
                       .sunColor = {1.0f, 0.95f, 0.85f},
                       .sunIntensity = 0.95f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {1.0f, 0.85f, 0.6f},
                       .pointIntensity = 0.25f},
            .track = {.color = {0.86f, 0.66f, 0.44f, 1.0f}, .railColor = {0.2f, 0.72f, 0.8f, 1.0f}},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.98f, 0.9f, 0.72f, 1.0f},
                     .rimColor = {0.35f, 0.78f, 0.85f, 1.0f},
                     .floorColor = {0.6f, 0.9f, 0.92f, 1.0f}},
            .waterShallow = {0.45f, 0.92f, 0.95f, 0.75f},
            .waterDeep = {0.08f, 0.6f, 0.8f, 0.9f},
            .spawnerRoof = Coral,
            .dropletBody = {0.25f, 0.82f, 0.9f, 1.0f},
            .dropletAccent = {0.1f, 0.55f, 0.85f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.4f,
        },
    .tracks =
        {
            {"PathBeach",
             {{1.8f, 1.3f, 5.5f},
              {-0.4f, 1.35f, 6.0f},
              {-2.6f, 1.45f, 5.2f},
              {-2.7f, 1.55f, 3.7f},
              {-1.1f, 1.65f, 2.9f},
              {0.8f, 1.75f, 2.5f}}},
        },
    .spawner = {2.0f, 0.0f, 6.4f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.4f, 2.9f},
            .depth = 1.0f,
            .cornerRadius = 1.4f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Sea, {0.0f, 0.02f, 44.0f}, 120.0f, {0.05f, 0.5f, 0.78f, 0.95f}},
            {Kind::PalmTree, {-4.2f, 0.0f, 7.2f}, 1.3f, Frond, 160.0f},
            {Kind::PalmTree, {4.6f, 0.0f, 6.0f}, 1.4f, FrondLight, 20.0f},
            {Kind::PalmTree, {-5.0f, 0.0f, 1.8f}, 1.2f, FrondLight, 190.0f},
            {Kind::PalmTree, {5.4f, 0.0f, 0.6f}, 1.25f, Frond, -10.0f},
            {Kind::PalmTree, {-6.2f, 0.0f, -2.4f}, 1.2f, Frond, 170.0f},
            {Kind::Umbrella, {3.6f, 0.0f, 3.2f}, 1.0f, Coral},
            {Kind::Umbrella, {-3.9f, 0.0f, -1.2f}, 0.9f, Teal},
            {Kind::SandCastle, {3.3f, 0.0f, -1.5f}, 0.9f, {0.93f, 0.78f, 0.52f, 1.0f}, -15.0f},
            {Kind::BeachBall, {-2.9f, 0.0f, 0.6f}, 1.0f, Coral},
            {Kind::BeachBall, {1.2f, 0.0f, 4.6f}, 0.8f, Teal},
            {Kind::Starfish, {-3.4f, 0.02f, -2.6f}, 1.4f, Shell, 20.0f},
            {Kind::Starfish, {2.4f, 0.02f, -2.7f}, 1.2f, Sunny, 50.0f},
            {Kind::Starfish, {-1.6f, 0.02f, 4.4f}, 1.1f, Coral},
            {Kind::Rock, {3.2f, 0.0f, 1.0f}, 0.35f, Pebble},
            {Kind::Rock, {-3.3f, 0.0f, 4.0f}, 0.4f, Pebble},
            {Kind::Rock, {-0.4f, 0.0f, 8.6f}, 0.5f, Pebble},
            {Kind::Grass, {-3.8f, 0.0f, 5.6f}, 1.3f, DuneGrass},
            {Kind::Grass, {3.9f, 0.0f, 7.8f}, 1.2f, DuneGrass},
            {Kind::Grass, {4.2f, 0.0f, 2.0f}, 1.1f, DuneGrass},
            {Kind::Grass, {-4.4f, 0.0f, 0.2f}, 1.2f, DuneGrass},
            {Kind::Cloud, {-7.0f, 9.0f, 26.0f}, 1.8f, White},
            {Kind::Cloud, {6.0f, 11.0f, 30.0f}, 2.2f, White},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Coral, Sunny, Teal, White},
            .props =
                {
                    {Kind::BeachBall, {-1.4f, 0.0f, -2.3f}, 1.1f, Sunny},
                    {Kind::BeachBall, {1.4f, 0.0f, -2.3f}, 1.1f, Coral},
                    {Kind::Starfish, {0.0f, 0.02f, -2.5f}, 1.5f, Sunny},
                },
        },
    .sceneProps =
        {
            {.kind = SceneKind::ClockSign,
             .position = {-3.4f, 0.0f, 3.0f},
             .size = 1.0f,
             .color = {0.35f, 0.75f, 0.8f, 1.0f}},
            {.kind = SceneKind::PaperPlane,
             .position = {3.0f, 0.02f, 4.2f},
             .size = 1.3f,
             .watch = {7.0f, 5.0f, 8.0f}},
            {.kind = SceneKind::DriftingBalloon,
             .position = {-2.0f, 2.2f, 11.0f},
             .size = 1.0f,
             .color = {1.0f, 0.55f, 0.45f, 1.0f},
             .velocity = {0.3f, 0.0f, 0.0f}},
        },
    // Open sea to the horizon: shadows as far as anything stands.
    .shadowDistance = 2000.0f,
};

}  // namespace

// The layout numbers lean on each other. The track starts at z 5.5, 0.9 in front of the spawner at
// z 6.4, so moving one means moving the other. Its six points rise from 1.3 to 1.75, and the last
// is 0.85 above the landing height of 0.9. The pool's corner radius of 1.4 stays under half its
// shorter side, 2.9 / 2 = 1.45. The completion props stand at z -2.3 to -2.5, beyond the pool's
// inner edge at z -1.45.
StageRecipe Stages::Beach() {
    // Recipe is const and returned by value, so the caller gets a StageRecipe of its own to
    // change. Call this after static initialisation: Recipe is a namespace-scope object, and
    // start-up code in another source file could run before it has been built.
    return Recipe;
}
