// The three bonus stages, in offer order: Golden Rush (a treasure beach of gold), Chubby Party
// (big droplets at a party) and Speed Frenzy (a race track at double pace). Their goal and reward
// are worked out at play from the stage before them; the values here only stand in until then.
// Each plays the preview clip of the same name in the bonus-stage offer.
#include "content/PlinkwellClips.h"
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;

// Ties Golden Rush together: rails, spawner roof, all the coin piles and part of the confetti. The
// droplet body is written out separately as 1.0, 0.82, 0.25, almost the same tone, so retuning
// Gold means looking at that value too.
const glm::vec4 Gold{1.0f, 0.8f, 0.22f, 1.0f};
// Paler partner of Gold for the pool rim and the far pyramid, which keeps both distinct from the
// coins and rails; it is also one of the four confetti colours.
const glm::vec4 GoldPale{1.0f, 0.9f, 0.55f, 1.0f};
// Used with Emerald and Sapphire to turn the IceCrystal prop into gems: the kind stays the same
// and only the colour passed with it differs. Ruby and Emerald are in the confetti as well, while
// Sapphire colours just the one crystal behind the spawner.
const glm::vec4 Ruby{0.95f, 0.25f, 0.35f, 1.0f};
const glm::vec4 Emerald{0.2f, 0.8f, 0.5f, 1.0f};
const glm::vec4 Sapphire{0.3f, 0.55f, 1.0f, 1.0f};
const glm::vec4 Chest{0.62f, 0.38f, 0.22f, 1.0f};
const glm::vec4 Frond{0.3f, 0.72f, 0.35f, 1.0f};
// Lemon, Mint, Violet and this colour are the four Chubby Party confetti colours, and they are
// repeated over its bunting, balloons and gift boxes so the celebration matches the scene.
const glm::vec4 Pink{1.0f, 0.5f, 0.72f, 1.0f};
// Reaches two stages: Chubby Party props and confetti, and the Speed Frenzy confetti. Check both
// when changing it.
const glm::vec4 Lemon{1.0f, 0.88f, 0.3f, 1.0f};
const glm::vec4 Mint{0.4f, 0.88f, 0.7f, 1.0f};
// Rail colour of Chubby Party as well as a prop and confetti colour. The ground there is a duller
// purple (0.56, 0.46, 0.76), so darkening this would bring the rails closer to the ground behind
// them.
const glm::vec4 Violet{0.65f, 0.5f, 1.0f, 1.0f};
// Crosses stages as Lemon does: one balloon and one gift box in Chubby Party, then the last
// confetti colour of Speed Frenzy. It does not set any sky; each recipe writes its own skyTop and
// horizon.
const glm::vec4 Sky{0.4f, 0.7f, 1.0f, 1.0f};
// Signal colour of Speed Frenzy, on the rails, pool rim, spawner roof and bunting. The tyre stacks
// alternate between it and White, three of each, with the two colours facing each other across the
// pool.
const glm::vec4 Racing{0.95f, 0.25f, 0.25f, 1.0f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
// Speed Frenzy ground, also given to two of its four trees.
const glm::vec4 Turf{0.38f, 0.75f, 0.32f, 1.0f};
// Darker than Turf in each channel, for example 0.62 against 0.75 in green. All the grass tufts
// use it because tufts in Turf itself would have the same colour as the ground they stand on.
const glm::vec4 TurfDeep{0.28f, 0.62f, 0.3f, 1.0f};

// Two mirrored tracks, as on the snowy hills: ends 1.75 up, 2.6 units from the landing point.
const std::vector<TrackLayout> TwinTracks = {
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
};

const PoolLayout BonusPool{
    .center = {0.0f, 0.0f, 0.0f},
    .innerSize = {4.2f, 3.0f},
    .depth = 1.0f,
    .cornerRadius = 1.3f,
    .goalFraction = 0.8f,
    .landing = {0.0f, 0.9f, -0.1f},
};

// Looks towards positive z from behind the pool, so props with negative z are nearest the viewer.
// From height 11.8 to 0.6 is a drop of 11.2 over 11.7 units of z, a downward tilt of about 44
// degrees. Aiming at z 1.9 instead of the pool centre leaves room for the tracks, which start near
// z 6. With x at 0 in both points, the mirrored tracks appear evenly on either side. The regular
// stages write out the same numbers themselves and do not follow a change made here.
const ViewLayout BonusView{
    .position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f};

// Takes its tracks, pool and view from the constants above and adds the treasure look. Designated
// initialisers must keep the order in which StageRecipe declares its members, so new entries
// cannot go just anywhere. Members not named, here sceneProps and shadowDistance, get their
// defaults. The fog has the same red, green and blue as the horizon, 1.0, 0.93, 0.75, so distant
// things fade into the sky without a visible edge; change the two together.
const StageRecipe GoldenRushRecipe{
    .data =
        {
            .name = "Golden Rush",
            .isBonusStage = true,
            .bonusStageVideoClip = PlinkwellClips::GoldenRushPreview,
            .stageSprite = "GoldenRush",
        },
    .look =
        {
            .skyTop = {0.35f, 0.6f, 1.0f},
            .horizon = {1.0f, 0.93f, 0.75f, 1.0f},
            .fog = {1.0f, 0.93f, 0.75f},
            .fogStart = 26.0f,
            .fogEnd = 80.0f,
            .ambientSky = {0.72f, 0.7f, 0.68f},
            .ambientGround = {0.62f, 0.5f, 0.3f},
            .hasGround = true,
            .ground = {0.85f, 0.6f, 0.3f, 1.0f},
            .lights = {.sunEuler = {50.0f, -30.0f, 0.0f},
                       .sunColor = {1.0f, 0.93f, 0.78f},
                       .sunIntensity = 1.0f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {1.0f, 0.85f, 0.6f},
                       .pointIntensity = 0.25f},
            .track = {.color = {1.0f, 0.95f, 0.8f, 1.0f}, .railColor = Gold},
            .trackGlow = 0.1f,
            .pool = {.wallColor = {0.95f, 0.75f, 0.35f, 1.0f},
                     .rimColor = GoldPale,
                     .floorColor = {0.55f, 0.88f, 0.95f, 1.0f}},
            .waterShallow = {0.5f, 0.9f, 1.0f, 0.75f},
            .waterDeep = {0.1f, 0.5f, 0.88f, 0.9f},
            .spawnerRoof = Gold,
            .dropletBody = {1.0f, 0.82f, 0.25f, 1.0f},
            .dropletAccent = {0.95f, 0.58f, 0.12f, 1.0f},
            .dropletGlow = 0.2f,
            .shadowStrength = 0.4f,
        },
    .tracks = TwinTracks,
    .spawner = {0.0f, 0.0f, 6.6f},
    .spawnerYawDegrees = 0.0f,
    .pool = BonusPool,
    .view = BonusView,
    .props =
        {
            {Kind::Sea, {0.0f, 0.02f, 46.0f}, 120.0f, {0.05f, 0.5f, 0.8f, 0.95f}},
            {Kind::PalmTree, {-4.4f, 0.0f, 7.2f}, 1.4f, Frond, 160.0f},
            {Kind::PalmTree, {4.6f, 0.0f, 6.4f}, 1.3f, Frond, 20.0f},
            {Kind::PalmTree, {-6.0f, 0.0f, -1.6f}, 1.2f, Frond, 190.0f},
            {Kind::PalmTree, {6.2f, 0.0f, -0.6f}, 1.2f, Frond, -10.0f},
            {Kind::TreasureChest, {-3.3f, 0.0f, -1.2f}, 1.2f, Chest, 20.0f},
            {Kind::TreasureChest, {3.6f, 0.0f, 3.8f}, 1.0f, Chest, -30.0f},
            {Kind::CoinPile, {3.2f, 0.0f, -1.6f}, 1.4f, Gold},
            {Kind::CoinPile, {-3.4f, 0.0f, 2.2f}, 1.2f, Gold},
            {Kind::CoinPile, {0.0f, 0.0f, 4.4f}, 1.0f, Gold},
            {Kind::CoinPile, {-3.8f, 0.0f, 5.2f}, 1.1f, Gold},
            {Kind::CoinPile, {4.6f, 0.0f, 1.6f}, 1.0f, Gold},
            {Kind::IceCrystal, {-2.6f, 0.0f, -2.6f}, 0.7f, Ruby},
            {Kind::IceCrystal, {2.4f, 0.0f, -2.8f}, 0.7f, Emerald},
            {Kind::IceCrystal, {1.6f, 0.0f, 8.6f}, 0.9f, Sapphire},
            {Kind::Pyramid, {-2.0f, 0.0f, 14.0f}, 3.0f, GoldPale, 15.0f},
            {Kind::Sparkles, {0.0f, 0.6f, 1.5f}, 5.0f, {1.0f, 0.92f, 0.5f, 0.95f}},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Gold, GoldPale, Ruby, Emerald},
            .props =
                {
                    {Kind::CoinPile, {-1.6f, 0.0f, -2.3f}, 1.2f, Gold},
                    {Kind::CoinPile, {1.6f, 0.0f, -2.3f}, 1.2f, Gold},
                },
        },
};

// Writes its own zig-zag tracks instead of using TwinTracks. PathRight is PathLeft with the sign
// of x flipped, so an edit to one point needs the same edit on the other side. Both start at z
// 6.0, 0.8 in front of the spawner at z 6.8. The empty lights braces select the default lighting,
// unlike Golden Rush, which spells out its warm sun. Nothing here sets the droplets' size; the
// recipe holds only look and layout.
const StageRecipe ChubbyPartyRecipe{
    .data =
        {
            .name = "Chubby Party",
            .isBonusStage = true,
            .bonusStageVideoClip = PlinkwellClips::ChubbyPartyPreview,
            .stageSprite = "ChubbyParty",
        },
    .look =
        {
            .skyTop = {0.5f, 0.55f, 1.0f},
            .horizon = {0.95f, 0.85f, 1.0f, 1.0f},
            .fog = {0.95f, 0.85f, 1.0f},
            .fogStart = 24.0f,
            .fogEnd = 70.0f,
            .ambientSky = {0.72f, 0.68f, 0.85f},
            .ambientGround = {0.5f, 0.45f, 0.5f},
            .hasGround = true,
            .ground = {0.56f, 0.46f, 0.76f, 1.0f},
            .lights = {},
            .track = {.color = {1.0f, 0.95f, 1.0f, 1.0f}, .railColor = Violet},
            .trackGlow = 0.05f,
            .pool = {.wallColor = {0.75f, 0.65f, 1.0f, 1.0f},
                     .rimColor = {1.0f, 0.95f, 1.0f, 1.0f},
                     .floorColor = {0.65f, 0.85f, 1.0f, 1.0f}},
            .waterShallow = {0.55f, 0.88f, 1.0f, 0.75f},
            .waterDeep = {0.25f, 0.4f, 0.95f, 0.9f},
            .spawnerRoof = Pink,
            .dropletBody = {0.3f, 0.85f, 0.9f, 1.0f},  // clear of the violet ground
            .dropletAccent = {1.0f, 0.5f, 0.75f, 1.0f},
            .dropletGlow = 0.05f,
            .shadowStrength = 0.35f,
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
              {2.3f, 1.35f, 5.8f},
              {1.2f, 1.42f, 4.8f},
              {3.0f, 1.5f, 4.0f},
              {2.6f, 1.6f, 2.8f},
              {1.0f, 1.75f, 2.4f}}},
        },
    .spawner = {0.0f, 0.0f, 6.8f},
    .spawnerYawDegrees = 0.0f,
    .pool = BonusPool,
    .view = BonusView,
    .props =
        {
            {Kind::Bunting, {-5.0f, 0.0f, 9.0f}, 10.0f, Pink},
            {Kind::Bunting, {-5.2f, 0.0f, -0.6f}, 2.6f, Lemon, 90.0f},
            {Kind::Bunting, {5.2f, 0.0f, 2.0f}, 2.6f, Mint, -90.0f},
            {Kind::Balloon, {-4.0f, 0.0f, 6.8f}, 1.6f, Pink},
            {Kind::Balloon, {-4.6f, 0.0f, 6.2f}, 1.4f, Lemon},
            {Kind::Balloon, {4.3f, 0.0f, 6.4f}, 1.6f, Sky},
            {Kind::Balloon, {4.8f, 0.0f, 7.0f}, 1.4f, Violet},
            {Kind::Balloon, {-3.4f, 0.0f, -1.6f}, 1.3f, Mint},
            {Kind::Balloon, {3.4f, 0.0f, -1.4f}, 1.3f, Pink},
            {Kind::GiftBox, {-3.2f, 0.0f, 0.6f}, 1.3f, Sky, 20.0f},
            {Kind::GiftBox, {-2.7f, 0.0f, 1.2f}, 0.9f, Pink, -15.0f},
            {Kind::GiftBox, {3.2f, 0.0f, 0.4f}, 1.2f, Lemon, 35.0f},
            {Kind::GiftBox, {3.8f, 0.0f, 4.2f}, 1.1f, Violet},
            {Kind::GiftBox, {-0.2f, 0.0f, 4.4f}, 0.9f, Mint, 10.0f},
            {Kind::IceCream, {-5.2f, 0.0f, 3.0f}, 1.8f, Pink},
            {Kind::IceCream, {5.4f, 0.0f, 8.6f}, 2.0f, Mint},
            {Kind::Tree, {-1.4f, 0.0f, 10.8f}, 1.6f, {0.5f, 0.8f, 0.35f, 1.0f}},
            {Kind::Tree, {2.4f, 0.0f, 10.4f}, 1.5f, {0.4f, 0.72f, 0.38f, 1.0f}},
            {Kind::Flower, {-2.4f, 0.0f, -2.6f}, 1.6f, Pink},
            {Kind::Flower, {2.4f, 0.0f, -2.7f}, 1.6f, Lemon},
            {Kind::Cloud, {-6.0f, 9.5f, 26.0f}, 1.8f, White},
            {Kind::Cloud, {5.5f, 11.0f, 28.0f}, 2.0f, White},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Pink, Lemon, Mint, Violet},
            .props =
                {
                    {Kind::GiftBox, {-1.6f, 0.0f, -2.3f}, 1.0f, Violet},
                    {Kind::GiftBox, {1.6f, 0.0f, -2.3f}, 1.0f, Pink},
                },
        },
};

const StageRecipe SpeedFrenzyRecipe{
    .data =
        {
            .name = "Speed Frenzy",
            .isBonusStage = true,
            .bonusStageVideoClip = PlinkwellClips::SpeedFrenzyPreview,
            .stageSprite = "SpeedFrenzy",
        },
    .look =
        {
            .skyTop = {0.3f, 0.58f, 1.0f},
            .horizon = {0.82f, 0.94f, 1.0f, 1.0f},
            .fog = {0.82f, 0.94f, 1.0f},
            .fogStart = 26.0f,
            .fogEnd = 80.0f,
            .ambientSky = {0.62f, 0.68f, 0.8f},
            .ambientGround = {0.4f, 0.42f, 0.3f},
            .hasGround = true,
            .ground = Turf,
            .lights = {},
            .track = {.color = {0.42f, 0.42f, 0.48f, 1.0f}, .railColor = Racing},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.92f, 0.92f, 0.96f, 1.0f},
                     .rimColor = Racing,
                     .floorColor = {0.55f, 0.85f, 0.95f, 1.0f}},
            .waterShallow = {0.45f, 0.85f, 1.0f, 0.75f},
            .waterDeep = {0.1f, 0.45f, 0.9f, 0.9f},
            .spawnerRoof = Racing,
            .dropletBody = {1.0f, 0.45f, 0.38f, 1.0f},
            .dropletAccent = {1.0f, 1.0f, 1.0f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.35f,
        },
    .tracks =
        {
            {"PathLeft",
             {{-0.6f, 1.3f, 5.8f},
              {-2.2f, 1.35f, 6.3f},
              {-3.3f, 1.42f, 5.2f},
              {-1.8f, 1.5f, 4.4f},
              {-3.2f, 1.6f, 3.4f},
              {-2.4f, 1.68f, 2.5f},
              {-1.5f, 1.75f, 2.3f}}},
            {"PathMiddle",
             {{0.0f, 1.3f, 5.8f}, {-0.8f, 1.4f, 4.9f}, {0.7f, 1.55f, 4.0f}, {0.0f, 1.8f, 2.9f}}},
            {"PathRight",
             {{0.6f, 1.3f, 5.8f},
              {2.2f, 1.35f, 6.3f},
              {3.3f, 1.42f, 5.2f},
              {1.8f, 1.5f, 4.4f},
              {3.2f, 1.6f, 3.4f},
              {2.4f, 1.68f, 2.5f},
              {1.5f, 1.75f, 2.3f}}},
        },
    .spawner = {0.0f, 0.0f, 6.6f},
    .spawnerYawDegrees = 0.0f,
    .pool = BonusPool,
    .view = BonusView,
    .props =
        {
            {Kind::CheckeredFlag, {-3.6f, 0.0f, -1.4f}, 1.0f, White, 20.0f},
            {Kind::CheckeredFlag, {3.2f, 0.0f, -1.8f}, 1.0f, White, -20.0f},
            {Kind::Bunting, {-5.0f, 0.0f, 9.2f}, 10.0f, Racing},
            {Kind::TyreStack, {-4.4f, 0.0f, 3.4f}, 1.0f, Racing},
            {Kind::TyreStack, {-4.0f, 0.0f, 4.2f}, 0.9f, White},
            {Kind::TyreStack, {4.4f, 0.0f, 2.8f}, 1.0f, White},
            {Kind::TyreStack, {4.2f, 0.0f, 3.7f}, 0.9f, Racing},
            {Kind::TyreStack, {-3.0f, 0.0f, 0.6f}, 0.8f, Racing},
            {Kind::TyreStack, {3.1f, 0.0f, 0.4f}, 0.8f, White},
            {Kind::Tree, {-5.4f, 0.0f, 7.0f}, 1.6f, TurfDeep},
            {Kind::Tree, {5.4f, 0.0f, 6.4f}, 1.5f, Turf},
            {Kind::Tree, {-6.4f, 0.0f, -1.2f}, 1.4f, Turf},
            {Kind::Tree, {6.4f, 0.0f, -0.6f}, 1.5f, TurfDeep},
            {Kind::Grass, {-2.4f, 0.0f, -2.6f}, 1.2f, TurfDeep},
            {Kind::Grass, {2.5f, 0.0f, -2.8f}, 1.1f, TurfDeep},
            {Kind::Grass, {0.4f, 0.0f, 4.5f}, 1.0f, TurfDeep},
            {Kind::Cloud, {-6.0f, 9.0f, 24.0f}, 1.6f, White},
            {Kind::Cloud, {5.0f, 10.5f, 26.0f}, 2.0f, White},
        },
    .fences =
        {
            {{-6.0f, 0.0f, 8.4f}, {-4.0f, 0.0f, 8.6f}, {-2.0f, 0.0f, 8.7f}},
            {{2.0f, 0.0f, 8.7f}, {4.0f, 0.0f, 8.6f}, {6.0f, 0.0f, 8.4f}},
        },
    .fenceColor = {0.95f, 0.95f, 0.98f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Racing, White, Lemon, Sky},
            .props =
                {
                    {Kind::CheckeredFlag, {-1.6f, 0.0f, -2.3f}, 0.8f, White},
                    {Kind::CheckeredFlag, {1.2f, 0.0f, -2.3f}, 0.8f, White},
                },
        },
};

}  // namespace

// Hands out the recipe as written, with isBonusStage true and a preview clip set. The two belong
// together: the regular stages pair false with an empty clip name.
StageRecipe Stages::GoldenRush() {
    // Copies a const object, so a caller that fills in the goal or reward on its copy leaves the
    // next call's result unchanged.
    return GoldenRushRecipe;
}

// Takes no arguments and does not look at the stage played before, so whatever depends on that
// stage has to be applied to the returned recipe.
StageRecipe Stages::ChubbyParty() {
    return ChubbyPartyRecipe;
}

// Each call copies the three tracks, the props and the fence points along with the rest, so keep
// the result instead of calling again for single fields.
StageRecipe Stages::SpeedFrenzy() {
    return SpeedFrenzyRecipe;
}
