// Stage 6: a candy land of lollipops, candy canes, gumdrops and ice-cream trees on pink frosting;
// two zig-zag tracks.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;
using SceneKind = ScenePropKind;

// Ground colour, kept duller than Bubblegum (0.88 red against 1.0) so the pink rails, roof and
// clock sign still stand out from the frosting.
const glm::vec4 Frosting{0.88f, 0.52f, 0.68f, 1.0f};
// Left out of the confetti; it marks single props, namely one lollipop, two of the three candy
// canes and the gumdrop behind the pool.
const glm::vec4 Cherry{0.95f, 0.25f, 0.4f, 1.0f};
// Main accent, on the rails, spawner roof and clock sign as well as on props and confetti. With
// Mint, Lemon and Grape it makes up the confetti, the completion props and the four bounce
// flowers, one flower in each colour.
const glm::vec4 Bubblegum{1.0f, 0.45f, 0.75f, 1.0f};
// Close to the droplet body colour, 0.25, 0.8, 0.75, but not linked to it: changing this recolours
// props and confetti and leaves the droplets as they are.
const glm::vec4 Mint{0.4f, 0.9f, 0.7f, 1.0f};
const glm::vec4 Lemon{1.0f, 0.9f, 0.35f, 1.0f};
const glm::vec4 Grape{0.65f, 0.45f, 1.0f, 1.0f};
// Like Blueberry, it appears on one lollipop and one gumdrop and nowhere else, so either can be
// retuned without touching the track, the pool or the celebration.
const glm::vec4 Orange{1.0f, 0.6f, 0.25f, 1.0f};
const glm::vec4 Blueberry{0.4f, 0.6f, 1.0f, 1.0f};
// Only for the pool rim, where its light tone separates the brown wall (0.82, 0.58, 0.38) from the
// bluish water.
const glm::vec4 Cream{1.0f, 0.95f, 0.85f, 1.0f};
// Only for the single mushroom behind the spawner, the darkest prop in the scene.
const glm::vec4 Chocolate{0.5f, 0.3f, 0.2f, 1.0f};
// For the two clouds. The sparkles write their own white because they need an alpha of 0.9, and
// the track colour is written out as well, so neither follows a change here.
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// Each track zig-zags down one side and ends 1.75 up, 2.5 units from the landing point.
const StageRecipe Recipe{
    .data =
        {
            .name = "Candy Land",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "CandyLand",
        },
    .look =
        {
            .skyTop = {0.6f, 0.62f, 1.0f},
            .horizon = {1.0f, 0.88f, 0.95f, 1.0f},
            .fog = {1.0f, 0.88f, 0.95f},
            .fogStart = 24.0f,
            .fogEnd = 70.0f,
            .ambientSky = {0.75f, 0.68f, 0.82f},
            .ambientGround = {0.6f, 0.45f, 0.5f},
            .hasGround = true,
            .ground = Frosting,
            .lights = {.sunEuler = {50.0f, -30.0f, 0.0f},
                       .sunColor = {1.0f, 0.95f, 0.95f},
                       .sunIntensity = 1.0f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {1.0f, 0.8f, 0.9f},
                       .pointIntensity = 0.3f},
            .track = {.color = {1.0f, 1.0f, 1.0f, 1.0f}, .railColor = Bubblegum},
            .trackGlow = 0.05f,
            .pool = {.wallColor = {0.82f, 0.58f, 0.38f, 1.0f},
                     .rimColor = Cream,
                     .floorColor = {0.75f, 0.9f, 1.0f, 1.0f}},
            .waterShallow = {0.6f, 0.88f, 1.0f, 0.75f},
            .waterDeep = {0.3f, 0.45f, 0.95f, 0.9f},
            .spawnerRoof = Bubblegum,
            .dropletBody = {0.25f, 0.8f, 0.75f, 1.0f},  // mint, clear of the pink frosting
            .dropletAccent = {0.45f, 0.85f, 1.0f, 1.0f},
            .dropletGlow = 0.05f,
            .shadowStrength = 0.3f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.5f, 1.3f, 6.0f},
              {-2.3f, 1.35f, 5.8f},
              {-1.2f, 1.42f, 4.8f},
              {-3.0f, 1.5f, 4.0f},
              {-2.6f, 1.6f, 2.8f},
              {-1.0f, 1.75f, 2.4f}}},
            {"PathRight",
             {{0.5f, 1.3f, 6.0f},
              {2.6f, 1.35f, 5.9f},
              {3.0f, 1.45f, 4.6f},
              {1.4f, 1.52f, 4.1f},
              {2.7f, 1.62f, 3.0f},
              {1.0f, 1.75f, 2.4f}}},
        },
    .spawner = {0.0f, 0.0f, 6.8f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {3.6f, 3.2f},
            .depth = 1.0f,
            .cornerRadius = 1.6f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::IceCream, {-4.4f, 0.0f, 7.6f}, 2.2f, Bubblegum},
            {Kind::IceCream, {4.6f, 0.0f, 6.8f}, 2.0f, Mint},
            {Kind::IceCream, {-0.5f, 0.0f, 10.8f}, 2.4f, Lemon},
            {Kind::IceCream, {6.2f, 0.0f, -0.5f}, 1.8f, Grape},
            {Kind::Lollipop, {-5.0f, 0.0f, 3.2f}, 1.6f, Cherry},
            {Kind::Lollipop, {5.0f, 0.0f, 2.6f}, 1.5f, Grape},
            {Kind::Lollipop, {2.8f, 0.0f, 9.4f}, 1.7f, Orange},
            {Kind::Lollipop, {-6.2f, 0.0f, -1.2f}, 1.5f, Blueberry},
            {Kind::CandyCane, {-3.5f, 0.0f, -1.2f}, 1.0f, Cherry, 30.0f},
            {Kind::CandyCane, {3.4f, 0.0f, -1.6f}, 1.1f, Mint, 150.0f},
            {Kind::CandyCane, {-3.9f, 0.0f, 5.2f}, 1.0f, Cherry, -20.0f},
            {Kind::Gumdrop, {-2.8f, 0.0f, 0.6f}, 1.3f, Lemon},
            {Kind::Gumdrop, {-3.0f, 0.0f, -2.4f}, 1.1f, Mint},
            {Kind::Gumdrop, {3.0f, 0.0f, 0.4f}, 1.2f, Grape},
            {Kind::Gumdrop, {2.5f, 0.0f, -2.6f}, 1.0f, Orange},
            {Kind::Gumdrop, {0.0f, 0.0f, 4.6f}, 1.2f, Cherry},
            {Kind::Gumdrop, {3.8f, 0.0f, 4.2f}, 1.1f, Blueberry},
            {Kind::Gumdrop, {-1.4f, 0.0f, 8.6f}, 1.0f, Mint},
            {Kind::Mushroom, {1.6f, 0.0f, 8.4f}, 1.4f, Chocolate},
            {Kind::Cloud, {-6.0f, 9.5f, 26.0f}, 1.8f, White},
            {Kind::Cloud, {5.5f, 11.0f, 28.0f}, 2.0f, White},
            {Kind::Sparkles, {0.0f, 1.0f, 3.0f}, 4.0f, {1.0f, 1.0f, 1.0f, 0.9f}},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.2f,
            .confettiColors = {Bubblegum, Mint, Lemon, Grape},
            .props =
                {
                    {Kind::Lollipop, {-2.4f, 0.0f, -2.0f}, 0.9f, Bubblegum},
                    {Kind::Lollipop, {2.4f, 0.0f, -2.0f}, 0.9f, Mint},
                    {Kind::Gumdrop, {-0.8f, 0.0f, -2.3f}, 1.1f, Lemon},
                    {Kind::Gumdrop, {0.8f, 0.0f, -2.3f}, 1.1f, Grape},
                },
        },
    .sceneProps =
        {
            {.kind = SceneKind::BounceFlower,
             .position = {-3.7f, 0.0f, 3.0f},
             .size = 2.2f,
             .color = Bubblegum,
             .watch = {-2.8f, 1.55f, 3.4f}},
            {.kind = SceneKind::BounceFlower,
             .position = {3.6f, 0.0f, 3.2f},
             .size = 2.2f,
             .color = Lemon,
             .watch = {2.8f, 1.55f, 3.6f}},
            {.kind = SceneKind::BounceFlower,
             .position = {-1.3f, 0.0f, 2.05f},
             .size = 1.8f,
             .color = Grape,
             .watch = {-1.0f, 1.75f, 2.4f}},
            {.kind = SceneKind::BounceFlower,
             .position = {1.3f, 0.0f, 2.05f},
             .size = 1.8f,
             .color = Mint,
             .watch = {1.0f, 1.75f, 2.4f}},
            {.kind = SceneKind::ClockSign,
             .position = {-3.0f, 0.0f, 6.6f},
             .size = 1.0f,
             .color = Bubblegum},
            {.kind = SceneKind::DriftingBalloon,
             .position = {2.0f, 0.7f, 8.8f},
             .size = 0.9f,
             .color = Mint,
             .velocity = {-0.3f, 0.0f, 0.0f}},
        },
};

}  // namespace

// The bounce flowers' watch points are tied to the tracks by value only. Two of them, (-1.0, 1.75,
// 2.4) and (1.0, 1.75, 2.4), repeat the last points of PathLeft and PathRight. The one at (-2.8,
// 1.55, 3.4) is the midpoint between PathLeft's (-3.0, 1.5, 4.0) and (-2.6, 1.6, 2.8). Reshaping a
// track therefore means working these out again, or the flowers go on watching the old place.
StageRecipe Stages::CandyLand() {
    // The copy carries the pool with it, whose corner radius of 1.6 is exactly half its shorter
    // side, 3.2 / 2. Its two short ends are therefore full half circles, and there is no room to
    // raise the radius or narrow that side without changing the other value. The tracks are not
    // mirrored: PathLeft swings in to x -1.2 at z 4.8, PathRight to x 1.4 at z 4.1.
    return Recipe;
}
