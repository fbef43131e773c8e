// The plain description of one stage: its colours, its tracks, pool, camera and props, and its
// gameplay values, which the catalog fills in from content/StageProgression. Every stage file fills
// one in a table at its top; StageAssembler builds it.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "content/SceneKit.h"
#include "gameplay/StageData.h"

// The decorations a stage may place. Sizes scale the prop; colours tint its main part.
enum class PropKind {
    Tree,           // round crown; colour: leaves
    PineTree,       // stacked cones; colour: needles
    SnowyPine,      // a pine with snow on its tiers
    PalmTree,       // leaning trunk and fronds; colour: fronds
    Bush,           // a low cluster of leaf balls
    Rock,           // colour: stone
    Grass,          // a tuft of blades
    Flower,         // colour: petals
    Mushroom,       // colour: cap (white spots)
    Pumpkin,        // colour: skin
    LeafPile,       // colour: leaves
    Snowman,        // colour: scarf
    Hill,           // a big soft mound; colour: its surface
    IceCrystal,     // colour: ice
    Cactus,         // colour: skin
    Pyramid,        // colour: stone
    Umbrella,       // beach parasol; colour: stripes (white between)
    Starfish,       // colour: skin
    BeachBall,      // colour: one of the stripes
    SandCastle,     // colour: sand
    Lollipop,       // colour: swirl (white between)
    CandyCane,      // colour: stripes
    Gumdrop,        // colour: sugar
    IceCream,       // colour: scoop
    Lantern,        // glowing paper lantern on a post; colour: glow
    GlowFlower,     // a flower that shines in the dark; colour: petals
    Moon,           // a glowing disc in the sky
    Star,           // a twinkle in the night sky; colour: light
    Volcano,        // a big smoking cone; colour: lava
    LavaRock,       // a dark rock with glowing cracks; colour: glow
    LavaStream,     // a glowing flat ribbon along the ground, its length the size; colour: lava
    Fern,           // big fronds; colour: leaves
    BigLeafPlant,   // wide jungle leaves; colour: leaves
    Bamboo,         // a clump of stalks; colour: stalks
    Waterfall,      // a cliff with falling water; colour: cliff
    Island,         // a floating island; colour: its grass
    Balloon,        // colour: balloon
    Cloud,          // a puffy cloud
    Sea,            // open water out to the horizon, its width the size; colour: the deep
    CoinPile,       // a heap of gold coins
    TreasureChest,  // colour: wood
    GiftBox,        // colour: wrapping (white ribbon)
    Bunting,        // a string of flags across x from the position, its width the size
    CheckeredFlag,  // a black and white flag on a pole
    TyreStack,      // colour: band
    Windmill,       // turning sails; colour: roof
    Snowfall,       // falling flakes over the stage; colour: flakes
    Fireflies,      // drifting glows; colour: light
    FallingLeaves,  // drifting leaves; colour: leaves
    Sparkles        // rising glints; colour: glints
};

struct Prop {
    PropKind kind;
    glm::vec3 position;
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float yawDegrees = 0.0f;
};

// A track from the spawner to its jump-off point; droplets run it from the first point.
struct TrackLayout {
    const char* name;
    std::vector<glm::vec3> points;
};

struct PoolLayout {
    glm::vec3 center;  // the floor's centre
    glm::vec2 innerSize;
    float depth;
    float cornerRadius;
    float goalFraction;  // the goal mark's height as a share of the depth
    glm::vec3 landing;   // where jumping droplets steer to
};

struct ViewLayout {
    glm::vec3 position;
    glm::vec3 lookAt;
    float fieldOfView;
};

// The sky, light and materials of a theme.
struct StageLook {
    glm::vec3 skyTop;
    glm::vec4 horizon;  // the camera's background: the sky at the horizon
    glm::vec3 fog;
    float fogStart;
    float fogEnd;
    glm::vec3 ambientSky;
    glm::vec3 ambientGround;
    bool hasGround;
    glm::vec4 ground;
    SceneKit::LightRig lights;
    SceneKit::TrackStyle track;
    float trackGlow;  // share of the track colour shown in the dark
    SceneKit::PoolStyle pool;
    glm::vec4 waterShallow;
    glm::vec4 waterDeep;
    glm::vec4 spawnerRoof;
    glm::vec4 dropletBody;
    glm::vec4 dropletAccent;
    float dropletGlow;
    float shadowStrength;
};

// What appears when the pool is full: a rainbow over the pool, confetti and the stage's own
// props, all growing in together.
struct CompletionLayout {
    bool hasRainbow;
    float rainbowRadius;
    std::vector<glm::vec4> confettiColors;
    std::vector<Prop> props;
};

// Grass growing on the tracks, that the droplets part as they run through it. A stage without
// it leaves stripWidth at 0.
struct GrassLayout {
    float stripWidth = 0.0f;  // across each track, centred on it
    float bladeHeight = 0.22f;
    float bladesPerSquareUnit = 320.0f;
    glm::vec4 rootColor{0.2f, 0.45f, 0.18f, 1.0f};
    glm::vec4 tipColor{0.55f, 0.85f, 0.35f, 1.0f};
    float windStrength = 0.12f;  // lean as a share of the blade's height
};

// Props that do something: they reveal with the water, tell the time, bounce, drift or face the
// camera. Each sits at its position, turned by its yaw and scaled by its size.
enum class ScenePropKind {
    PicnicTable,      // a fish tank, a card stack and a teapot that fill in as the pool rises
    ClockPost,        // an analog clock on a post, on local time; colour: the frame
    ClockFace,        // the same clock without its post, to hang on a building; colour: the frame
    ClockSign,        // a digital clock on a sign that turns to face the camera; colour: the board
    BounceFlower,     // a big flower that bounces when a droplet passes `watch`; colour: petals
    DriftingCloud,    // a cloud drifting at `velocity`, coming round again across the sky
    DriftingBalloon,  // a hot-air balloon drifting at `velocity`, a bird following; colour: balloon
    PaperPlane,       // a paper plane gliding in from `watch` once, to land at the position
    KoiPond           // a little pond with koi circling in it; colour: the fish
};

struct SceneProp {
    ScenePropKind kind;
    glm::vec3 position;
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float yawDegrees = 0.0f;
    glm::vec3 velocity{0.0f};  // drifting kinds: world units per second
    glm::vec3 watch{0.0f};     // flowers: the track point they watch; planes: where they start
};

struct StageRecipe {
    StageData data;
    StageLook look;
    std::vector<TrackLayout> tracks;
    glm::vec3 spawner;
    float spawnerYawDegrees;
    PoolLayout pool;
    ViewLayout view;
    std::vector<Prop> props;
    std::vector<std::vector<glm::vec3>> fences;
    glm::vec4 fenceColor;
    CompletionLayout completion;
    GrassLayout grass{};
    std::vector<SceneProp> sceneProps{};
    // Where the debug camera button takes the camera; the stage's own view always comes first.
    // Empty: a closer look at the pool and a view from the side.
    std::vector<ViewLayout> cameraStops{};
    float sunTurnDegreesPerSecond = 0.0f;  // the sun's slow turn about the up axis
    float shadowDistance = 0.0f;           // above 0: shadows reach this far from the camera
};
