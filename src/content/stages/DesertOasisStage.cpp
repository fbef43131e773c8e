// Stage 5: an oasis among dunes, cacti and far pyramids; two tracks from a spawner at the back
// left, one looping out right and one hugging the left.
#include "content/stages/Stages.h"

namespace {

using Kind = PropKind;

// Ground colour, darker than the dunes and pyramids behind it so that they show up against it. It
// is separate from the beach's Sand, which has other values.
const glm::vec4 Sand{0.8f, 0.54f, 0.32f, 1.0f};
// For the two far hills. It differs from Sandstone by just 0.01 in blue, so hills and pyramids
// look alike in colour; having two names lets one be changed without the other.
const glm::vec4 Dune{0.92f, 0.72f, 0.46f, 1.0f};
const glm::vec4 Sandstone{0.92f, 0.72f, 0.45f, 1.0f};
// The bare name is this colour, while Kind::Cactus is the prop kind, and entries such as the one
// at (-4.6, 0.0, 7.0) use both. Dropping the Kind:: prefix would put a colour where the kind
// belongs.
const glm::vec4 Cactus{0.35f, 0.68f, 0.38f, 1.0f};
// Second cactus green, which varies the group: two of the five standing cacti and one of the two
// completion cacti use it.
const glm::vec4 CactusDeep{0.26f, 0.58f, 0.36f, 1.0f};
const glm::vec4 Frond{0.3f, 0.7f, 0.32f, 1.0f};
const glm::vec4 RedRock{0.85f, 0.5f, 0.36f, 1.0f};
// Its red and green are almost equal, 0.7 and 0.68, which gives a yellowish tuft instead of the
// fresh green of Frond beside the water.
const glm::vec4 DryGrass{0.7f, 0.68f, 0.32f, 1.0f};
// Spawner roof colour, and with Sunset and Pink one of the three completion flowers. The same
// three lead the confetti list; the fourth confetti colour, a yellow, is written in place because
// nothing else uses it.
const glm::vec4 Turquoise{0.2f, 0.8f, 0.78f, 1.0f};
const glm::vec4 Sunset{1.0f, 0.6f, 0.3f, 1.0f};
const glm::vec4 Pink{1.0f, 0.55f, 0.7f, 1.0f};
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// The right track loops out and back and ends 1.75 up, 2.6 units from the landing point; the left
// one ends 1.75 up, 2.4 units away.
const StageRecipe Recipe{
    .data =
        {
            .name = "Desert Oasis",
            .isBonusStage = false,
            .bonusStageVideoClip = "",
            .stageSprite = "DesertOasis",
        },
    .look =
        {
            .skyTop = {0.32f, 0.58f, 0.95f},
            .horizon = {1.0f, 0.9f, 0.72f, 1.0f},
            .fog = {1.0f, 0.9f, 0.72f},
            .fogStart = 28.0f,
            .fogEnd = 85.0f,
            .ambientSky = {0.7f, 0.68f, 0.7f},
            .ambientGround = {0.6f, 0.48f, 0.32f},
            .hasGround = true,
            .ground = Sand,
            .lights = {.sunEuler = {60.0f, -35.0f, 0.0f},
                       .sunColor = {1.0f, 0.93f, 0.8f},
                       .sunIntensity = 1.0f,
                       .pointPosition = {0.0f, 4.0f, -2.0f},
                       .pointColor = {1.0f, 0.85f, 0.6f},
                       .pointIntensity = 0.2f},
            .track = {.color = {0.98f, 0.88f, 0.7f, 1.0f}, .railColor = {0.2f, 0.72f, 0.72f, 1.0f}},
            .trackGlow = 0.0f,
            .pool = {.wallColor = {0.9f, 0.66f, 0.45f, 1.0f},
                     .rimColor = {0.98f, 0.9f, 0.75f, 1.0f},
                     .floorColor = {0.45f, 0.85f, 0.85f, 1.0f}},
            .waterShallow = {0.4f, 0.92f, 0.9f, 0.75f},
            .waterDeep = {0.05f, 0.55f, 0.72f, 0.9f},
            .spawnerRoof = Turquoise,
            .dropletBody = {0.2f, 0.8f, 0.85f, 1.0f},
            .dropletAccent = {0.1f, 0.5f, 0.8f, 1.0f},
            .dropletGlow = 0.0f,
            .shadowStrength = 0.42f,
        },
    .tracks =
        {
            {"PathLoop",
             {{-1.6f, 1.3f, 5.4f},
              {0.4f, 1.35f, 6.1f},
              {2.6f, 1.45f, 5.6f},
              {3.0f, 1.55f, 4.0f},
              {2.4f, 1.65f, 2.9f},
              {1.2f, 1.75f, 2.4f}}},
            {"PathHug",
             {{-2.4f, 1.3f, 5.2f},
              {-3.2f, 1.4f, 4.0f},
              {-2.8f, 1.55f, 2.9f},
              {-1.4f, 1.75f, 2.2f}}},
        },
    .spawner = {-2.0f, 0.0f, 6.2f},
    .spawnerYawDegrees = 0.0f,
    .pool =
        {
            .center = {0.0f, 0.0f, 0.0f},
            .innerSize = {4.0f, 3.2f},
            .depth = 1.0f,
            .cornerRadius = 1.5f,
            .goalFraction = 0.8f,
            .landing = {0.0f, 0.9f, -0.1f},
        },
    .view = {.position = {0.0f, 11.8f, -9.8f}, .lookAt = {0.0f, 0.6f, 1.9f}, .fieldOfView = 51.0f},
    .props =
        {
            {Kind::Hill, {-12.0f, 0.0f, 22.0f}, 8.0f, Dune},
            {Kind::Hill, {11.0f, 0.0f, 24.0f}, 7.0f, Dune},
            {Kind::Pyramid, {-4.0f, 0.0f, 30.0f}, 7.0f, Sandstone, 10.0f},
            {Kind::Pyramid, {5.0f, 0.0f, 36.0f}, 5.0f, Sandstone, 30.0f},
            {Kind::PalmTree, {-3.4f, 0.0f, -1.8f}, 1.2f, Frond, 200.0f},
            {Kind::PalmTree, {3.4f, 0.0f, -1.2f}, 1.3f, Frond, -20.0f},
            {Kind::PalmTree, {4.4f, 0.0f, 2.6f}, 1.2f, Frond, 10.0f},
            {Kind::PalmTree, {-4.8f, 0.0f, 2.0f}, 1.1f, Frond, 170.0f},
            {Kind::Cactus, {-4.6f, 0.0f, 7.0f}, 1.4f, Cactus},
            {Kind::Cactus, {4.2f, 0.0f, 7.4f}, 1.2f, CactusDeep, 60.0f},
            {Kind::Cactus, {0.6f, 0.0f, 9.6f}, 1.5f, Cactus, 20.0f},
            {Kind::Cactus, {5.8f, 0.0f, 5.0f}, 1.0f, CactusDeep},
            {Kind::Cactus, {-0.5f, 0.0f, 4.3f}, 0.6f, Cactus, 90.0f},
            {Kind::Rock, {-3.6f, 0.0f, 4.8f}, 0.5f, RedRock},
            {Kind::Rock, {3.9f, 0.0f, 4.6f}, 0.42f, RedRock},
            {Kind::Rock, {-2.6f, 0.0f, 8.6f}, 0.6f, RedRock},
            {Kind::Rock, {2.8f, 0.0f, -2.8f}, 0.3f, RedRock},
            {Kind::Grass, {-2.8f, 0.0f, -0.6f}, 1.3f, DryGrass},
            {Kind::Grass, {2.9f, 0.0f, 0.4f}, 1.2f, DryGrass},
            {Kind::Grass, {-1.8f, 0.0f, -2.6f}, 1.1f, DryGrass},
            {Kind::Flower, {-2.6f, 0.0f, 0.6f}, 1.5f, Pink},
            {Kind::Flower, {2.6f, 0.0f, 1.2f}, 1.5f, Sunset},
            {Kind::Cloud, {-8.0f, 12.0f, 34.0f}, 2.0f, White},
        },
    .fences = {},
    .fenceColor = {0.0f, 0.0f, 0.0f, 1.0f},
    .completion =
        {
            .hasRainbow = true,
            .rainbowRadius = 3.4f,
            .confettiColors = {Turquoise, Sunset, Pink, {1.0f, 0.9f, 0.35f, 1.0f}},
            .props =
                {
                    {Kind::Flower, {-1.4f, 0.0f, -2.3f}, 2.0f, Pink},
                    {Kind::Flower, {0.0f, 0.0f, -2.4f}, 2.0f, Sunset},
                    {Kind::Flower, {1.4f, 0.0f, -2.3f}, 2.0f, Turquoise},
                    {Kind::Cactus, {-2.6f, 0.0f, -2.0f}, 0.6f, Cactus, 30.0f},
                    {Kind::Cactus, {2.6f, 0.0f, -2.0f}, 0.6f, CactusDeep, -30.0f},
                },
        },
};

}  // namespace

// Both tracks leave one spawner at (-2.0, 0.0, 6.2) and part at once: PathLoop starts 0.4 to its
// right and PathHug 0.4 to its left. PathLoop needs six points to swing out to x 3.0 and back,
// PathHug four. Each climbs from 1.3 to 1.75, so both release at the same height, 0.85 above the
// landing point. The far pyramids at z 30 and 36 lie between fogStart 28 and fogEnd 85 from the
// camera at z -9.8, so the haze softens them without hiding them.
StageRecipe Stages::DesertOasis() {
    // Returns a copy, so edits to the result do not carry over to later calls. The recipe names no
    // sceneProps and no shadowDistance, so both arrive with the defaults of StageRecipe.
    return Recipe;
}
