/*
 * Lays out the demo stage from constant tables and wires its parts together. RegisterTemplates
 * tells the object pool how to make droplets and splashes; Build creates the scenery, the tracks,
 * the water and the interface. One director object carries both DemoSpawner, which gets the tracks
 * and the landing point, and DemoPool, which gets the water marks and the money text. Most changes
 * to the look or pace of the stage belong in the tables, not in the builders.
 */
#include "content/DemoScene.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/DemoDroplet.h"
#include "content/DemoPool.h"
#include "content/DemoSpawner.h"
#include "content/PlinkwellClips.h"
#include "content/SceneKit.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// ---- Tuning: world units, Y up, the camera looks along +Z. ----

// Each track runs from the spawner's door to a jump-off point behind the pool. A droplet jumps with
// 10 up and steers at 2.5 units/s toward the landing point: from 0.8 units above the water's
// trigger top it has about 2.1 s in the air, enough for 5 units across; every end below is within
// 3.1 units of the landing point (DemoSceneTest checks it).
struct TrackLayout {
    const char* name;
    // In running order: the first point is at the spawner's side and the last is where the droplet
    // jumps.
    std::vector<glm::vec3> points;
};
// The two tracks mirror each other in x. Each end is 1.3 across and 2.7 along from the landing
// point, about 3.0 units, which takes 1.2 s at 2.5 units/s and so fits well into the air time.
const std::vector<TrackLayout> Tracks = {
    {"PathLeft",
     {{-0.5f, 1.5f, 7.2f},
      {-2.4f, 1.5f, 6.4f},
      {-3.1f, 1.6f, 4.6f},
      {-2.4f, 1.7f, 3.1f},
      {-1.3f, 1.8f, 2.1f}}},
    {"PathRight",
     {{0.5f, 1.5f, 7.2f},
      {2.4f, 1.5f, 6.4f},
      {3.1f, 1.6f, 4.6f},
      {2.4f, 1.7f, 3.1f},
      {1.3f, 1.8f, 2.1f}}},
};

struct PoolLayout {
    glm::vec3 center;  // the floor's centre
    glm::vec2 innerSize;
    float depth;
    float goalFraction;  // the goal mark's height, as a share of the depth
    // Only x and z steer the droplet, because DemoDroplet replaces the height with its own.
    glm::vec3 landing;   // where jumping droplets steer to
    int landingsToFill;
    float incomePerLanding;
};
// Each landing adds 1/80 = 0.0125 of the fill, so a filling of about 80 landings pays around 400.
// The goal mark is at 0.8 of a depth of 1.0.
const PoolLayout Pool = {{0.0f, 0.0f, -0.6f}, {4.6f, 3.2f}, 1.0f, 0.8f,
                         {0.0f, 1.0f, -0.6f}, 80,           5.0f};

struct SpawnerLayout {
    glm::vec3 position;
    glm::vec4 roofColor;
    float interval;  // seconds between droplets
};
// The spawner stands one unit behind the tracks' first points, which lie at z 7.2.
const SpawnerLayout Spawner = {{0.0f, 0.0f, 8.2f}, {0.35f, 0.7f, 1.0f, 1.0f}, 1.0f};

struct CameraLayout {
    glm::vec3 position;
    glm::vec3 lookAt;
    float fieldOfView;
};
// The camera sits on the pool's side of the scene and looks 9.6 units down over 12.9 units
// forward, a tilt of about 37 degrees. That puts the pool in the foreground and the spawner at the
// back.
const CameraLayout View = {{0.0f, 10.5f, -10.5f}, {0.0f, 0.9f, 2.4f}, 52.0f};

// The trigger a jump passes through near its top, where the droplet turns its flips.
struct TriggerLayout {
    glm::vec3 center;
    glm::vec3 size;
};
const TriggerLayout JumpAnimZone = {{0.0f, 5.8f, 0.8f}, {8.0f, 1.6f, 5.0f}};

// Not every kind uses every field: a flower ignores its size and a cloud ignores its colour, so
// changing those values in the table has no effect.
struct Decoration {
    enum class Kind { Tree, Rock, Grass, Flower, Cloud } kind;
    glm::vec3 position;
    float size;
    glm::vec4 color;
};
const glm::vec4 Pink{1.0f, 0.5f, 0.7f, 1.0f};
const glm::vec4 Yellow{1.0f, 0.86f, 0.3f, 1.0f};
const glm::vec4 Lilac{0.72f, 0.55f, 1.0f, 1.0f};
const glm::vec4 LeafLight{0.5f, 0.82f, 0.3f, 1.0f};
const glm::vec4 LeafDeep{0.25f, 0.65f, 0.35f, 1.0f};
// Rocks and grass draw their seeds from one counter in table order. Inserting either in the middle
// shifts the seed of each later rock and tuft, while one added at the end leaves the existing ones
// as they are.
const std::vector<Decoration> Decorations = {
    {Decoration::Kind::Tree, {-4.6f, 0.0f, 7.8f}, 1.5f, LeafLight},
    {Decoration::Kind::Tree, {4.4f, 0.0f, 8.6f}, 1.7f, LeafDeep},
    {Decoration::Kind::Tree, {-5.2f, 0.0f, 2.6f}, 1.2f, LeafDeep},
    {Decoration::Kind::Tree, {5.3f, 0.0f, 3.4f}, 1.3f, LeafLight},
    {Decoration::Kind::Tree, {-2.2f, 0.0f, 11.5f}, 1.6f, LeafDeep},
    {Decoration::Kind::Tree, {2.6f, 0.0f, 12.0f}, 1.4f, LeafLight},
    {Decoration::Kind::Rock, {-3.2f, 0.0f, -1.2f}, 0.45f, {0.8f, 0.78f, 0.85f, 1.0f}},
    {Decoration::Kind::Rock, {-2.9f, 0.0f, -0.3f}, 0.28f, {0.72f, 0.72f, 0.8f, 1.0f}},
    {Decoration::Kind::Rock, {3.1f, 0.0f, -1.6f}, 0.38f, {0.82f, 0.8f, 0.86f, 1.0f}},
    {Decoration::Kind::Rock, {1.2f, 0.0f, 5.0f}, 0.3f, {0.8f, 0.78f, 0.85f, 1.0f}},
    {Decoration::Kind::Rock, {-4.0f, 0.0f, 5.5f}, 0.35f, {0.76f, 0.76f, 0.82f, 1.0f}},
    {Decoration::Kind::Grass, {-3.4f, 0.0f, 0.6f}, 1.3f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {3.3f, 0.0f, 0.2f}, 1.2f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {-1.0f, 0.0f, 4.6f}, 1.0f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {0.4f, 0.0f, 3.2f}, 1.1f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {-2.4f, 0.0f, -2.6f}, 1.2f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {2.5f, 0.0f, -2.8f}, 1.0f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {4.3f, 0.0f, 6.0f}, 1.3f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Grass, {-1.6f, 0.0f, 9.6f}, 1.2f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Flower, {-2.6f, 0.0f, 0.9f}, 1.0f, Pink},
    {Decoration::Kind::Flower, {-2.9f, 0.0f, 1.3f}, 1.0f, Yellow},
    {Decoration::Kind::Flower, {2.7f, 0.0f, 0.8f}, 1.0f, Lilac},
    {Decoration::Kind::Flower, {3.0f, 0.0f, 1.4f}, 1.0f, Pink},
    {Decoration::Kind::Flower, {0.9f, 0.0f, 4.2f}, 1.0f, Yellow},
    {Decoration::Kind::Flower, {-0.8f, 0.0f, 3.6f}, 1.0f, Lilac},
    {Decoration::Kind::Flower, {-3.6f, 0.0f, -2.0f}, 1.0f, Yellow},
    {Decoration::Kind::Flower, {0.2f, 0.0f, 5.6f}, 1.0f, Pink},
    {Decoration::Kind::Flower, {-0.3f, 0.0f, 5.9f}, 1.0f, Yellow},
    {Decoration::Kind::Flower, {0.5f, 0.0f, 6.1f}, 1.0f, Lilac},
    {Decoration::Kind::Grass, {-0.2f, 0.0f, 5.2f}, 0.9f, SceneKit::Palette::GrassDark},
    {Decoration::Kind::Rock, {-1.6f, 0.0f, 6.2f}, 0.25f, {0.8f, 0.78f, 0.85f, 1.0f}},
    {Decoration::Kind::Tree, {-6.5f, 0.0f, -1.5f}, 1.4f, LeafLight},
    {Decoration::Kind::Tree, {6.4f, 0.0f, -0.8f}, 1.5f, LeafDeep},
    {Decoration::Kind::Flower, {3.6f, 0.0f, -2.4f}, 1.0f, Pink},
    {Decoration::Kind::Cloud, {-6.0f, 9.0f, 24.0f}, 1.6f, glm::vec4(1.0f)},
    {Decoration::Kind::Cloud, {5.0f, 10.5f, 26.0f}, 2.0f, glm::vec4(1.0f)},
    {Decoration::Kind::Cloud, {0.5f, 12.5f, 30.0f}, 1.4f, glm::vec4(1.0f)},
};

// A billboard by the spawner plays the house ad.
struct BillboardLayout {
    glm::vec3 position;
    glm::vec2 size;
    float yawDegrees;
};
const BillboardLayout AdBoard = {{2.5f, 0.0f, 10.0f}, {1.3f, 2.3f}, -12.0f};

// The points run along x behind the spawner, two units apart except for the four-unit step across
// the middle.
const std::vector<glm::vec3> BackFence = {{-6.0f, 0.0f, 10.2f}, {-4.0f, 0.0f, 10.4f},
                                          {-2.0f, 0.0f, 10.5f}, {2.0f, 0.0f, 10.5f},
                                          {4.0f, 0.0f, 10.4f},  {6.0f, 0.0f, 10.2f}};

// The template callback reads this constant whenever it runs, possibly long after registration, so
// it has to live at namespace scope and not inside a function.
const SceneKit::DropletLook DropletLook = {SceneKit::Palette::DropletBlue,
                                           SceneKit::Palette::DropletAccent, 0.95f};
const glm::vec4 SplashColor{0.6f, 0.88f, 1.0f, 0.95f};

// ---- The interface, on the 1080x1920 canvas. ----
struct HudLayout {
    const char* title;
    float titleSize;
    glm::vec2 titlePosition;  // from the top centre
    glm::vec2 moneyPosition;
    glm::vec2 moneySize;
    glm::vec2 buttonPosition;  // from the bottom centre
    glm::vec2 buttonSize;
    const char* buttonCaption;
    float boostSeconds;
};
// Offsets from the top are negative and those from the bottom positive. With centred pivots the
// title box, 180 high, covers 60 to 240 units below the top edge and the money pill 245 to 355, so
// moving or enlarging either one soon makes them overlap.
const HudLayout Hud = {"Plinkwell",      118.0f,           {0.0f, -150.0f},
                       {0.0f, -300.0f},  {440.0f, 110.0f}, {0.0f, 170.0f},
                       {520.0f, 150.0f}, "Speed up!",      5.0f};
const glm::vec4 TitleColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 TitleOutline{0.16f, 0.42f, 0.85f, 1.0f};
const glm::vec4 PillColor{0.1f, 0.22f, 0.45f, 0.55f};
const glm::vec4 ButtonColor{0.36f, 0.82f, 0.38f, 1.0f};
const glm::vec4 CoinColor{1.0f, 0.8f, 0.2f, 1.0f};

// ---- Builders ----

RectTransform& Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // Both anchors are the same point, so the size given is the full size and does not stretch
    // with the parent.
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// Colour and outline are left to the caller, who sets them through the returned reference.
Text& AddText(Scene& scene, Transform& parent, const char* name, const std::string& words,
              glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize) {
    GameObject& object = scene.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    Text& text = object.AddComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    text.isBold = true;
    return text;
}

// Returns the money text, because DemoPool writes to it and has to be given it by Build.
Text& BuildHud(Scene& scene, DemoSpawner& spawner) {
    GameObject& hud = scene.CreateObject("DemoHud");
    hud.AddComponent<Canvas>();
    hud.AddComponent<RectTransform>().Stretch();

    Text& title = AddText(scene, hud.transform, "Title", Hud.title, {0.5f, 1.0f}, Hud.titlePosition,
                          {1000.0f, 180.0f}, Hud.titleSize);
    title.color = TitleColor;
    title.outlineColor = TitleOutline;
    title.outlineWidth = 9.0f;

    GameObject& pill = scene.CreateObject("MoneyPill", &hud.transform);
    Place(pill, {0.5f, 1.0f}, Hud.moneyPosition, Hud.moneySize);
    Image& pillBack = pill.AddComponent<Image>();
    pillBack.shape = Image::ImageShape::RoundedRect;
    // Half the height as radius gives fully round ends: 55 for a pill 110 high.
    pillBack.cornerRadius = Hud.moneySize.y * 0.5f;
    pillBack.color = PillColor;
    // The pill and its coin are only for show and must not catch taps.
    pillBack.raycastTarget = false;
    GameObject& coin = scene.CreateObject("Coin", &pill.transform);
    // For a height of 110 the coin is about 90 across with its centre 60.5 from the left end,
    // leaving a gap of about 15 there.
    Place(coin, {0.0f, 0.5f}, {Hud.moneySize.y * 0.55f, 0.0f}, glm::vec2(Hud.moneySize.y * 0.82f));
    Image& coinIcon = coin.AddComponent<Image>();
    coinIcon.shape = Image::ImageShape::Icon;
    coinIcon.iconName = "coin";
    coinIcon.color = CoinColor;
    coinIcon.raycastTarget = false;
    // The text box is 330 wide and moved 33 to the right to make up for the coin. The "0" stands
    // only until DemoPool::Start writes the real amount.
    Text& money = AddText(scene, pill.transform, "MoneyText", "0", {0.5f, 0.5f},
                          {Hud.moneySize.y * 0.3f, 0.0f},
                          {Hud.moneySize.x - Hud.moneySize.y, Hud.moneySize.y}, 64.0f);

    GameObject& button = scene.CreateObject("BoostButton", &hud.transform);
    Place(button, {0.5f, 0.0f}, Hud.buttonPosition, Hud.buttonSize);
    Image& face = button.AddComponent<Image>();
    face.shape = Image::ImageShape::RoundedRect;
    face.cornerRadius = Hud.buttonSize.y * 0.5f;
    face.color = ButtonColor;
    Button& press = button.AddComponent<Button>();
    press.targetGraphic = &face;
    DemoSpawner* spawnerRef = &spawner;
    const float seconds = Hud.boostSeconds;
    // The callback holds a plain pointer to the spawner, so the spawner must live as long as the
    // button can be pressed. The captures are copies, since the local variables are gone once this
    // function returns.
    press.onClick.Join([spawnerRef, seconds] { spawnerRef->Boost(seconds); });
    GameObject& icon = scene.CreateObject("Icon", &button.transform);
    Place(icon, {0.0f, 0.5f}, {Hud.buttonSize.y * 0.6f, 0.0f}, glm::vec2(Hud.buttonSize.y * 0.6f));
    Image& speed = icon.AddComponent<Image>();
    speed.shape = Image::ImageShape::Icon;
    speed.iconName = "speed";
    speed.color = glm::vec4(1.0f);
    // The icon lies over the button's face and must leave taps to it.
    speed.raycastTarget = false;
    // The caption is moved 37.5 to the right and narrowed to 430 of the button's 520 units to
    // allow for the icon.
    Text& caption = AddText(scene, button.transform, "Caption", Hud.buttonCaption, {0.5f, 0.5f},
                            {Hud.buttonSize.y * 0.25f, 0.0f},
                            {Hud.buttonSize.x - Hud.buttonSize.y * 0.6f, Hud.buttonSize.y}, 62.0f);
    caption.outlineColor = {0.12f, 0.45f, 0.15f, 1.0f};
    caption.outlineWidth = 4.0f;
    return money;
}

void BuildDecorations(Scene& scene) {
    std::uint32_t seed = 11;
    for (const Decoration& d : Decorations) {
        switch (d.kind) {
            case Decoration::Kind::Tree:
                SceneKit::MakeTree(scene, d.position, d.size, d.color);
                break;
            case Decoration::Kind::Rock:
                // Taking a new seed for each rock and tuft gives no two of them the same one, and
                // the fixed start of 11 repeats the same seeds on every build.
                SceneKit::MakeRock(scene, d.position, d.size, seed++, d.color);
                break;
            case Decoration::Kind::Grass:
                SceneKit::MakeGrassTuft(scene, d.position, d.size, seed++, d.color);
                break;
            case Decoration::Kind::Flower:
                SceneKit::MakeFlower(scene, d.position, d.color);
                break;
            case Decoration::Kind::Cloud:
                SceneKit::MakeCloud(scene, d.position, d.size);
                break;
        }
    }
    SceneKit::MakeFence(scene, BackFence);
    SceneKit::MakeVideoBillboard(scene, AdBoard.position, AdBoard.size,
                                 PlinkwellClips::AboutPlinkwell, AdBoard.yawDegrees);
}

}  // namespace

namespace DemoScene {

// Has to run before the first droplet is spawned. The names are the link between the parts: Build
// hands the droplet name to DemoSpawner, and the splash name must equal DemoDroplet's
// splashPoolName or its landing finds no template.
void RegisterTemplates(ObjectPool& pool) {
    PlinkwellClips::Register();
    pool.RegisterTemplate(DropletPoolName, [](Scene& scene) -> GameObject& {
        GameObject& root = SceneKit::MakeDropletTemplate(scene, DropletPoolName, DropletLook);
        // DemoDroplet looks up its Rigidbody and Animator in Awake, so the kit's template must
        // already carry them when the component is added.
        root.AddComponent<DemoDroplet>();
        return root;
    });
    pool.RegisterTemplate(SplashPoolName, [](Scene& scene) -> GameObject& {
        return SceneKit::MakeSplashTemplate(scene, SplashPoolName, SplashColor);
    });
}

// The order follows the wiring: the spawner exists before tracks and landing point are given to
// it, and both the spawner and the pool component exist before the interface that connects to
// them.
void Build(Scene& scene) {
    // The reset clears what an earlier scene may have set, and must stay ahead of the assignments
    // below or it would undo them.
    RenderSettings::Reset();
    RenderSettings::skyTopColor = {0.42f, 0.68f, 1.0f};
    // The far ground melts into the sky's horizon colour.
    RenderSettings::fogColor = {0.78f, 0.92f, 1.0f};
    // The spawner is about 21 units from the camera, 18.7 ahead and 10.5 below, so the play area
    // stays in front of the fog.
    RenderSettings::fogStart = 24.0f;
    RenderSettings::fogEnd = 70.0f;
    // Without a current physics world the setting is skipped and the rest of the scene is still
    // built.
    if (PhysicsWorld* physics = PhysicsWorld::GetCurrent()) {
        physics->hasGround = false;
    }
    SceneKit::MakeGround(scene, {160.0f, 160.0f});
    SceneKit::MakeLights(scene);
    SceneKit::MakeCamera(scene, View.position, View.lookAt, View.fieldOfView);

    GameObject& spawnerObject = SceneKit::MakeSpawner(scene, Spawner.position, Spawner.roofColor);
    GameObject& director = scene.CreateObject("DemoDirector");
    DemoSpawner& spawner = director.AddComponent<DemoSpawner>();
    spawner.dropletPoolName = DropletPoolName;
    spawner.interval = Spawner.interval;
    spawner.spawnerAnimator = spawnerObject.GetComponent<Animator>();
    for (const TrackLayout& track : Tracks) {
        GameObject& trackObject = SceneKit::MakeTrack(scene, track.name, track.points);
        spawner.paths.push_back(trackObject.GetComponent<PathCreator>());
    }

    const SceneKit::PoolParts pool =
        SceneKit::MakePool(scene, Pool.center, Pool.innerSize, Pool.depth, Pool.goalFraction);
    GameObject& landing = scene.CreateObject("JumpEnd");
    // The object has no parent, so its local position is also the world position that the droplets
    // steer to.
    landing.transform.localPosition = Pool.landing;
    spawner.landing = &landing.transform;
    // DemoDroplet compares the tag of what it touches with this exact text, so a change here has
    // to be made there too.
    SceneKit::MakeTrigger(scene, "JumpAnimTrigger", "JumpAnimTrigger", JumpAnimZone.center,
                          JumpAnimZone.size);
    DemoPool& water = director.AddComponent<DemoPool>();
    // This address and the two marks belong to scene objects, not to the local parts struct, and
    // so remain valid after Build returns.
    water.waterPlane = &pool.waterPlane->transform;
    water.firstDrop = pool.firstDrop;
    water.goal = pool.goal;
    water.landingsToFill = Pool.landingsToFill;
    water.incomePerLanding = Pool.incomePerLanding;

    BuildDecorations(scene);
    water.moneyText = &BuildHud(scene, spawner);
}

}  // namespace DemoScene
