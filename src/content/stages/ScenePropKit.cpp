/*
 * Builds the clocks, picnic table, pond, bouncing flowers and drifting things of a stage from
 * SceneProp entries. Make chooses a builder by kind; the builder creates a root object, hangs
 * child objects with generated meshes under it, and then adds behaviour components that receive
 * raw pointers to those children. The children must therefore live as long as the components.
 * Where an object both travels and sways, the sway sits on a child, because PropMotion overwrites
 * the local position of its own object each frame.
 */
#include "content/stages/ScenePropKit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "content/SceneKit.h"
#include "content/stages/PropMotion.h"
#include "content/stages/SegmentDisplay.h"
#include "content/stages/WrapAround.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "props/AnalogClock.h"
#include "props/Cards.h"
#include "props/DisplayTimeOnText.h"
#include "props/DoPathTest.h"
#include "props/FishTank.h"
#include "props/FlowerBounce.h"
#include "props/FollowObject.h"
#include "props/KoiPond.h"
#include "props/LookAtCam.h"
#include "props/Movement.h"
#include "props/TeaPot.h"
#include "props/TestCompression.h"

namespace {

constexpr float TwoPi = 6.2831853f;
// Used as the wrap limits of the balloon, so it travels between x -8 and x 8.
constexpr float BalloonSpan = 8.0f;  // either side of the stage's middle
// The neutral colour for whichever half is not meant to tint: painted meshes get a white material,
// and white meshes get a coloured one.
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Wood{0.72f, 0.5f, 0.32f, 1.0f};
const glm::vec4 DarkWood{0.5f, 0.34f, 0.22f, 1.0f};
const glm::vec4 Cloth{0.95f, 0.36f, 0.36f, 1.0f};
const glm::vec4 Ink{0.12f, 0.12f, 0.18f, 1.0f};
const glm::vec4 Glass{0.75f, 0.92f, 1.0f, 0.32f};
const glm::vec4 TankWater{0.35f, 0.7f, 1.0f, 0.45f};
const glm::vec4 CardBack{0.85f, 0.2f, 0.25f, 1.0f};
const glm::vec4 Porcelain{0.96f, 0.96f, 1.0f, 1.0f};
const glm::vec4 PotBlue{0.35f, 0.55f, 0.95f, 1.0f};
const glm::vec4 Stone{0.62f, 0.62f, 0.66f, 1.0f};
const glm::vec4 Stalk{0.3f, 0.62f, 0.26f, 1.0f};
const glm::vec4 Digit{1.0f, 0.42f, 0.3f, 1.0f};
const glm::vec4 Basket{0.6f, 0.42f, 0.25f, 1.0f};

glm::mat4 Move(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Scales first, then turns, then moves, so the scale runs along the part's own axes and the
// position is not affected by either. Swapping the factors would shear turned parts or shift them.
glm::mat4 Pose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s = glm::vec3(1.0f)) {
    return glm::scale(Move(p) * glm::mat4_cast(r), s);
}

// The axis need not have unit length but must not be zero, because normalising a zero vector gives
// NaN.
glm::quat Turn(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Takes the mesh by value, so painting a shared source mesh leaves the original as it was.
Mesh Painted(Mesh mesh, const glm::vec4& color) {
    mesh.SetColor(color);
    return mesh;
}

// Every call shares out a mesh of its own; code that wants many renderers on one mesh has to call
// MeshFactory::Share itself, as the clock sign does. The reference returned lets a caller keep a
// pointer to the renderer.
MeshRenderer& Show(GameObject& object, Mesh mesh, Material material, bool castsShadow = true) {
    MeshRenderer& r = object.AddComponent<MeshRenderer>(MeshFactory::Share(std::move(mesh)),
                                                        std::vector<Material>{std::move(material)});
    r.castsShadow = castsShadow;
    return r;
}

// For meshes that carry their colours per vertex; the white material leaves those colours
// unchanged.
MeshRenderer& ShowPainted(GameObject& object, Mesh mesh, float smoothness = 0.25f,
                          bool castsShadow = true) {
    return Show(object, std::move(mesh), Material::MakeLit(White, smoothness), castsShadow);
}

Material Glowing(const glm::vec4& color, float emission) {
    Material m = Material::MakeLit(color, 0.4f);
    m.emission = emission;
    return m;
}

Material SeeThrough(const glm::vec4& color) {
    Material m = Material::MakeLit(color, 0.8f);
    m.isTransparent = true;
    return m;
}

// Turns a mesh whose nose points along +X to point along a level direction.
glm::quat YawFacing(const glm::vec3& way) {
    // A turn of angle t about Y takes +X to (cos t, 0, -sin t), which is why z is negated. For the
    // direction (0, 0, 1) this gives -90 degrees. Height is ignored, and the length of the
    // direction does not matter.
    return glm::angleAxis(std::atan2(-way.z, way.x), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Size, yaw and place go on the root alone, so builders model their parts at unit size around the
// origin and the children inherit all three.
GameObject& Root(Scene& scene, const char* name, const SceneProp& prop) {
    GameObject& root = scene.CreateObject(name);
    root.transform.localPosition = prop.position;
    root.transform.localRotation = Turn(prop.yawDegrees, {0.0f, 1.0f, 0.0f});
    root.transform.localScale = glm::vec3(prop.size);
    return root;
}

// Sets only the position, in the parent's frame; callers set rotation and scale themselves
// afterwards.
GameObject& Child(Scene& scene, GameObject& parent, const char* name, const glm::vec3& at) {
    GameObject& child = scene.CreateObject(name, &parent.transform);
    child.transform.localPosition = at;
    return child;
}

// ---- The picnic table: fish tank, cards and teapot ----

Mesh FishMesh(const glm::vec4& color) {
    Mesh fish = Painted(MeshFactory::Sphere(1.0f, 10, 8), color);
    Mesh shaped;
    // The body is appended into a second mesh so that the squash to 0.07 by 0.045 by 0.03 applies
    // to it alone and not to the tail and eye. The nose points along +X.
    shaped.Append(fish, Pose({0, 0, 0}, glm::quat(1, 0, 0, 0), {0.07f, 0.045f, 0.03f}));
    shaped.Append(Painted(MeshFactory::Cone(0.04f, 0.06f, 6), color),
                  Pose({-0.085f, 0.0f, 0.0f}, Turn(90.0f, {0, 0, 1}), {1.0f, 1.0f, 0.4f}));
    shaped.Append(Painted(MeshFactory::Sphere(0.009f, 6, 4), Ink), Move({0.045f, 0.012f, -0.026f}));
    return shaped;
}

void AddFishTank(Scene& scene, GameObject& table, const glm::vec3& at) {
    GameObject& tank = Child(scene, table, "FishTank", at);
    const glm::vec3 size{0.62f, 0.42f, 0.36f};
    // Water and sand inside the glass.
    Mesh inside = Painted(MeshFactory::Box({size.x - 0.04f, 0.05f, size.z - 0.04f}),
                          {0.95f, 0.85f, 0.6f, 1.0f});
    // The lambda runs at once and reads the sand through its reference, building the combined mesh
    // in m. The sand is replaced only when the result is assigned, after it has been copied in.
    inside = [&] {
        Mesh m;
        m.Append(inside, Move({0.0f, 0.045f, 0.0f}));
        m.Append(Painted(MeshFactory::Cylinder(0.012f, 0.2f, 5), Stalk),
                 Move({-0.18f, 0.1f, 0.05f}));
        m.Append(Painted(MeshFactory::Cylinder(0.012f, 0.26f, 5), Stalk),
                 Move({0.2f, 0.1f, 0.08f}));
        return m;
    }();
    ShowPainted(tank, std::move(inside), 0.2f, false);
    // The water box is 0.344 high around y 0.209, so it runs from about 0.037 to 0.381 and stops
    // short of the glass top at 0.42.
    GameObject& water = Child(scene, tank, "Water", {0.0f, size.y * 0.45f + 0.02f, 0.0f});
    // Made 0.03 smaller than the glass in x and z, which leaves a gap of 0.015 on each side; faces
    // in the same plane would flicker against each other.
    Show(water, Painted(MeshFactory::Box({size.x - 0.03f, size.y * 0.82f, size.z - 0.03f}), White),
         SeeThrough(TankWater), false);
    GameObject& glass = Child(scene, tank, "Glass", {0.0f, size.y * 0.5f, 0.0f});
    // The one part of the tank that casts a shadow. The contents, the water, the frame and the
    // fish all pass false.
    Show(glass, Painted(MeshFactory::Box(size), White), SeeThrough(Glass));
    // A thin frame round the top edge and down the corners.
    GameObject& rim = Child(scene, tank, "Rim", {});
    Mesh frame;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side) * size.x * 0.5f;
        const float sz = static_cast<float>(side) * size.z * 0.5f;
        frame.Append(MeshFactory::Box({size.x + 0.03f, 0.03f, 0.03f}), Move({0.0f, size.y, sz}));
        frame.Append(MeshFactory::Box({0.03f, 0.03f, size.z + 0.03f}), Move({sx, size.y, 0.0f}));
        // The outer loop picks one x side and this one both z sides, which gives the four corner
        // posts, while the edges above are added once per side.
        for (int other = -1; other <= 1; other += 2) {
            frame.Append(MeshFactory::Box({0.03f, size.y, 0.03f}),
                         Move({sx, size.y * 0.5f, static_cast<float>(other) * size.z * 0.5f}));
        }
    }
    Show(rim, std::move(frame), Material::MakeLit({0.2f, 0.35f, 0.5f, 1.0f}, 0.3f), false);

    FishTank& prop = tank.AddComponent<FishTank>();
    const glm::vec4 colors[4] = {{1.0f, 0.55f, 0.1f, 1.0f},
                                 {1.0f, 0.85f, 0.2f, 1.0f},
                                 {0.95f, 0.3f, 0.45f, 1.0f},
                                 {0.3f, 0.75f, 1.0f, 1.0f}};
    const glm::vec3 spots[4] = {{-0.14f, 0.14f, -0.06f},
                                {0.12f, 0.24f, 0.04f},
                                {-0.05f, 0.3f, 0.07f},
                                {0.16f, 0.12f, -0.08f}};
    GameObject* fish[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Two objects per fish: the swimmer holds place and heading, and the body below it holds
        // the scale and the bob. PropMotion writes only to the body, so the swimmer's own
        // transform stays free.
        GameObject& swimmer = Child(scene, tank, "Fish", spots[i]);
        swimmer.transform.localRotation = Turn(i % 2 == 0 ? 0.0f : 180.0f, {0, 1, 0});
        GameObject& body = Child(scene, swimmer, "Body", {});
        body.transform.localScale = glm::vec3(2.2f);
        ShowPainted(body, FishMesh(colors[i]), 0.5f, false);
        PropMotion& swim = body.AddComponent<PropMotion>();
        swim.bobHeight = 0.015f;
        // Periods run from 1.6 to 2.5 seconds and the phases are a quarter bob apart, so the four
        // never move in step.
        swim.bobSeconds = 1.6f + 0.3f * static_cast<float>(i);
        swim.phase = 0.25f * static_cast<float>(i);
        // Each fish starts hidden; the FishTank component gets pointers to all four just below.
        swimmer.SetActive(false);
        fish[i] = &swimmer;
    }
    prop.fish1 = fish[0];
    prop.fish2 = fish[1];
    prop.fish3 = fish[2];
    prop.fish4 = fish[3];
}

// A card lying or leaning, seen from the back.
Mesh CardMesh() {
    Mesh card;
    // The white card is 0.005 thick, so its top is at 0.0025. The coloured back, 0.002 thick
    // around 0.0035, starts exactly there, and its smaller size leaves a white border.
    card.Append(Painted(MeshFactory::Box({0.16f, 0.005f, 0.23f}), White));
    card.Append(Painted(MeshFactory::Box({0.13f, 0.002f, 0.2f}), CardBack), Move({0, 0.0035f, 0}));
    return card;
}

// Two cards leaning on each other, a tent whose ridge runs along x, its foot at y 0.
Mesh CardTent(float lean) {
    Mesh tent;
    const Mesh card = CardMesh();
    const float half = 0.115f;
    for (int side = -1; side <= 1; side += 2) {
        // Half a card is 0.115 long. With a lean of 20 degrees each centre sits at y 0.108 and z
        // plus or minus 0.039, which brings both upper edges together at z 0 and y 0.216 and puts
        // the lower edges at y 0. Mirroring the lean with the side is what makes the two meet.
        const glm::quat r = Turn(90.0f - lean * static_cast<float>(side), {1, 0, 0});
        const glm::vec3 centre{0.0f, half * std::cos(glm::radians(lean)),
                               static_cast<float>(side) * half * std::sin(glm::radians(lean))};
        tent.Append(card, Pose(centre, r));
    }
    return tent;
}

void AddCards(Scene& scene, GameObject& table, const glm::vec3& at) {
    GameObject& stack = Child(scene, table, "Cards", at);
    // The deck that is always there, then two storeys of a card house.
    Mesh deck;
    // Six cards, each 0.006 higher and turned 4 degrees further than the last, so the top one is
    // 20 degrees off the bottom one.
    for (int i = 0; i < 6; ++i) {
        deck.Append(CardMesh(), Pose({0.2f, 0.006f * static_cast<float>(i), 0.1f},
                                     Turn(static_cast<float>(i) * 4.0f, {0, 1, 0})));
    }
    ShowPainted(stack, std::move(deck), 0.3f, false);
    // Height of one tent plus a small allowance for card thickness: 0.23 times the cosine of 20
    // degrees is 0.216, and 0.008 makes 0.224. It has to use the same lean as the CardTent calls
    // below.
    const float storey = 0.115f * 2.0f * std::cos(glm::radians(20.0f)) + 0.008f;
    GameObject& first = Child(scene, stack, "Storey1", {-0.08f, 0.0f, 0.0f});
    Mesh low;
    low.Append(CardTent(20.0f), Move({-0.09f, 0.0f, 0.0f}));
    low.Append(CardTent(20.0f), Move({0.09f, 0.0f, 0.0f}));
    // The quarter turn lays the card's 0.23 length along x, so it bridges the two tents at x -0.09
    // and 0.09.
    low.Append(CardMesh(), Pose({0.0f, storey, 0.0f}, Turn(90.0f, {0, 1, 0})));
    ShowPainted(first, std::move(low), 0.3f, false);
    first.SetActive(false);
    // A child of the stack and not of the first storey, so each storey can be shown or hidden
    // without the other. Both start hidden and are handed to the Cards component.
    GameObject& second = Child(scene, stack, "Storey2", {-0.08f, storey + 0.004f, 0.0f});
    ShowPainted(second, CardTent(20.0f), 0.3f, false);
    second.SetActive(false);
    Cards& prop = stack.AddComponent<Cards>();
    prop.cards1 = &first;
    prop.cards2 = &second;
}

void AddTeaPot(Scene& scene, GameObject& table, const glm::vec3& at) {
    GameObject& pot = Child(scene, table, "TeaPot", at);
    Mesh body = Painted(MeshFactory::Sphere(1.0f, 16, 12), PotBlue);
    Mesh mesh;
    // A centre of 0.12 with a half-height of 0.12 puts the underside at y 0, on the table, and the
    // top at 0.24, where the lid begins.
    mesh.Append(body, Pose({0.0f, 0.12f, 0.0f}, glm::quat(1, 0, 0, 0), {0.15f, 0.12f, 0.15f}));
    mesh.Append(Painted(MeshFactory::Cylinder(0.06f, 0.03f, 12), Porcelain), Move({0, 0.24f, 0}));
    mesh.Append(Painted(MeshFactory::Sphere(0.025f, 8, 6), Porcelain), Move({0, 0.275f, 0}));
    mesh.Append(
        Painted(MeshFactory::Tube(
                    {{-0.12f, 0.1f, 0.0f}, {-0.2f, 0.16f, 0.0f}, {-0.24f, 0.23f, 0.0f}}, 0.022f, 8),
                PotBlue));
    mesh.Append(Painted(MeshFactory::Torus(0.07f, 0.016f, 16, 6), Porcelain),
                Pose({0.14f, 0.14f, 0.0f}, Turn(90.0f, {1, 0, 0})));
    ShowPainted(pot, std::move(mesh), 0.7f);
    // Placed just above the open end of the spout at (-0.24, 0.23); if the tube's last point
    // moves, this must follow.
    GameObject& steam = Child(scene, pot, "Steam", {-0.24f, 0.25f, 0.0f});
    ParticleSystem& puffs = steam.AddComponent<ParticleSystem>();
    // At 6 puffs a second living 1.6 seconds, about 10 are alive at once, which stays under the
    // cap of 16. Raising the rate or the lifetime needs a higher cap.
    puffs.emissionRate = 6.0f;
    puffs.startLifetime = 1.6f;
    puffs.startSpeed = {0.25f, 0.45f};
    puffs.startSize = {0.06f, 0.1f};
    puffs.endSizeFactor = 2.6f;
    puffs.startColor = {1.0f, 1.0f, 1.0f, 0.85f};
    puffs.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // Positive y, so the puffs speed up as they rise.
    puffs.gravity = {0.0f, 0.15f, 0.0f};
    puffs.coneAngle = 12.0f;
    puffs.shapeRadius = 0.02f;
    puffs.maxParticles = 16;
    // The steam starts switched off, and TeaPot receives the object to work with.
    steam.SetActive(false);
    pot.AddComponent<TeaPot>().steam = &steam;
}

GameObject& MakePicnicTable(Scene& scene, const SceneProp& prop) {
    GameObject& table = Root(scene, "PicnicTable", prop);
    Mesh frame;
    frame.Append(Painted(MeshFactory::RoundedBox({1.7f, 0.07f, 0.95f}, 0.02f, 2), Wood),
                 Move({0.0f, 0.6f, 0.0f}));
    // A checked cloth over the top.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 4; ++j) {
            const glm::vec4 color = (i + j) % 2 == 0 ? Cloth : White;
            // Six by four squares of 0.27 by 0.22 cover 1.62 by 0.88 of the 1.7 by 0.95 top. The
            // first centre, x -0.675, is half of 1.62 to the left plus half a square. The same
            // formula in z gives -0.33.
            frame.Append(Painted(MeshFactory::Box({0.27f, 0.01f, 0.22f}), color),
                         Move({-0.675f + 0.27f * static_cast<float>(i), 0.64f,
                               -0.33f + 0.22f * static_cast<float>(j)}));
        }
    }
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sz = -1; sz <= 1; sz += 2) {
            frame.Append(
                Painted(MeshFactory::Box({0.07f, 0.6f, 0.07f}), DarkWood),
                Move({0.72f * static_cast<float>(sx), 0.3f, 0.38f * static_cast<float>(sz)}));
        }
    }
    ShowPainted(table, std::move(frame), 0.2f);
    // The upper face of the cloth: its centre is at 0.64 and it is 0.01 thick. Everything on the
    // table is placed from this height.
    const float top = 0.645f;
    AddFishTank(scene, table, {-0.42f, top, 0.05f});
    AddCards(scene, table, {0.22f, top, -0.12f});
    AddTeaPot(scene, table, {0.52f, top, 0.2f});
    table.AddComponent<TestCompression>();
    return table;
}

// ---- Clocks ----

// A round clock face, its dial on the local +Z side; the hands turn clockwise as seen from there.
GameObject& MakeClockDial(Scene& scene, GameObject& parent, const glm::vec3& at, float radius,
                          const glm::vec4& frameColor) {
    // Everything on the dial is built in its own frame, facing +Z, and stacked by z: marks at
    // 0.01, hour hand at 0.02, minute hand at 0.03 and hub at 0.04. Keep that order when adding
    // parts, or they will cut into each other.
    GameObject& dial = Child(scene, parent, "ClockFace", at);
    // The face looks toward the local -Z of the prop (the camera's side): the dial's +Z turned.
    dial.transform.localRotation = Turn(180.0f, {0, 1, 0});
    Mesh face;
    face.Append(Painted(MeshFactory::Cylinder(radius, 0.06f, 28), {0.99f, 0.97f, 0.9f, 1.0f}),
                Pose({0.0f, 0.0f, -0.06f}, Turn(90.0f, {1, 0, 0})));
    face.Append(Painted(MeshFactory::Torus(radius, radius * 0.09f, 28, 8), frameColor),
                Pose({0.0f, 0.0f, 0.0f}, Turn(90.0f, {1, 0, 0})));
    for (int i = 0; i < 12; ++i) {
        // Angles start at +Y and grow toward +X, hence sine for x and cosine for y. Mark 3 has an
        // angle of 90 degrees and lands at (0.8 radius, 0); the opposite turn about Z below keeps
        // its long side pointing at the centre.
        const float a = TwoPi * static_cast<float>(i) / 12.0f;
        const bool isQuarter = i % 3 == 0;
        const glm::vec3 p{std::sin(a) * radius * 0.8f, std::cos(a) * radius * 0.8f, 0.01f};
        face.Append(Painted(MeshFactory::Box({radius * (isQuarter ? 0.07f : 0.04f),
                                              radius * (isQuarter ? 0.18f : 0.1f), 0.01f}),
                            Ink),
                    Pose(p, Turn(-glm::degrees(a), {0, 0, 1})));
    }
    face.Append(Painted(MeshFactory::Sphere(radius * 0.06f, 8, 6), Ink), Move({0, 0, 0.04f}));
    ShowPainted(dial, std::move(face), 0.35f);
    // The hands point at 12 when unturned.
    GameObject& hour = Child(scene, dial, "HourHand", {0.0f, 0.0f, 0.02f});
    Mesh hourHand;
    // The offset is baked into the mesh so that the object's origin stays at the hub and turning
    // the object swings the hand. The hand runs from -0.06 to 0.46 of the radius.
    hourHand.Append(Painted(MeshFactory::Box({radius * 0.08f, radius * 0.52f, 0.012f}), Ink),
                    Move({0.0f, radius * 0.2f, 0.0f}));
    ShowPainted(hour, std::move(hourHand), 0.3f, false);
    GameObject& minute = Child(scene, dial, "MinuteHand", {0.0f, 0.0f, 0.03f});
    Mesh minuteHand;
    // Built the same way, from -0.07 to 0.71 of the radius, so its tip just reaches the inner end
    // of the quarter marks.
    minuteHand.Append(Painted(MeshFactory::Box({radius * 0.05f, radius * 0.78f, 0.01f}), Ink),
                      Move({0.0f, radius * 0.32f, 0.0f}));
    ShowPainted(minute, std::move(minuteHand), 0.3f, false);
    AnalogClock& clock = dial.AddComponent<AnalogClock>();
    // AnalogClock gets the transforms and not the renderers, because the hands move by rotation.
    clock.hourHand = &hour.transform;
    clock.minuteHand = &minute.transform;
    return dial;
}

GameObject& MakeClockPost(Scene& scene, const SceneProp& prop, bool hasPost) {
    GameObject& root = Root(scene, hasPost ? "ClockPost" : "Clock", prop);
    float height = 0.0f;
    if (hasPost) {
        height = 2.0f;
        Mesh post = Painted(MeshFactory::Cylinder(0.07f, height, 10), prop.color);
        post.Append(Painted(MeshFactory::Cylinder(0.2f, 0.08f, 14), prop.color));
        ShowPainted(root, std::move(post), 0.4f);
        // The dial's centre ends up at 2.38; with a radius of 0.42 its lower edge reaches 1.96, a
        // little below the top of the post, so no gap shows.
        height += 0.38f;
    }
    GameObject& dial =
        MakeClockDial(scene, root, {0.0f, height, hasPost ? -0.08f : 0.0f}, 0.42f, prop.color);
    // The tilt is multiplied on the left so that it acts after the half turn, in the root's frame.
    // The face direction goes from +Z to -Z and then rises by 25 degrees. With the factors swapped
    // it would point downward instead. Without a post the dial stays upright at the root's origin.
    if (hasPost) {
        // Leaned back a little, toward a camera that looks down on the stage.
        dial.transform.localRotation = Turn(25.0f, {1, 0, 0}) * dial.transform.localRotation;
    }
    return root;
}

// A board on a post with a four-digit segment clock on its face, turning to face the camera.
GameObject& MakeClockSign(Scene& scene, const SceneProp& prop) {
    GameObject& root = Root(scene, "ClockSign", prop);
    ShowPainted(root, Painted(MeshFactory::Cylinder(0.06f, 1.3f, 8), DarkWood), 0.2f);
    GameObject& board = Child(scene, root, "Board", {0.0f, 1.55f, 0.0f});
    Mesh panel = Painted(MeshFactory::RoundedBox({1.3f, 0.62f, 0.08f}, 0.05f, 2), prop.color);
    panel.Append(Painted(MeshFactory::Box({1.14f, 0.48f, 0.01f}), {0.08f, 0.08f, 0.12f, 1.0f}),
                 Move({0.0f, 0.0f, 0.045f}));
    ShowPainted(board, std::move(panel), 0.3f);
    // Turning acts on the board, not on the root, so the post stands still while the panel and the
    // segments below it turn together.
    board.AddComponent<LookAtCam>();
    Text& text = board.AddComponent<Text>();
    // Given a pointer to the Text on the same object, so the Text has to be added first.
    board.AddComponent<DisplayTimeOnText>().clockText = &text;
    SegmentDisplay& display = board.AddComponent<SegmentDisplay>();
    // Segment a..g centres and sizes in a digit's own frame (x right as seen, y up).
    const float w = 0.16f;
    const float h = 0.16f;
    const float t = 0.035f;
    // The order is top, upper right, lower right, bottom, lower left, upper left, middle. It must
    // match isAcross entry by entry, and it fixes the meaning of the second index of
    // display.segments.
    const glm::vec2 centres[7] = {{0, h},  {w * 0.5f, h * 0.5f},   {w * 0.5f, -h * 0.5f},
                                  {0, -h}, {-w * 0.5f, -h * 0.5f}, {-w * 0.5f, h * 0.5f},
                                  {0, 0}};
    const bool isAcross[7] = {true, false, false, true, false, false, true};
    // Two meshes serve every segment of the sign; only the renderers and their materials are
    // separate.
    const std::shared_ptr<const Mesh> across = MeshFactory::Share(MeshFactory::Box({w, t, 0.012f}));
    const std::shared_ptr<const Mesh> upright =
        MeshFactory::Share(MeshFactory::Box({t, h, 0.012f}));
    // Neighbouring digits are 0.22 apart, but the middle two are 0.4 apart, which leaves room for
    // the colon. The loop below reads one entry per digit, so SegmentDisplay::Digits must not
    // exceed four.
    const float digitX[4] = {-0.42f, -0.2f, 0.2f, 0.42f};
    for (int d = 0; d < SegmentDisplay::Digits; ++d) {
        for (int s = 0; s < 7; ++s) {
            // The face looks along +Z, so what the viewer sees as right is the board's -X.
            const glm::vec2 c = centres[s] + glm::vec2(digitX[d], 0.0f);
            // Only x is negated. The upper right segment of the first digit has x -0.42 + 0.08 =
            // -0.34 in the viewer's layout and goes to 0.34 on the board. The depth of 0.055 lifts
            // it out of the dark panel, whose face is at 0.05.
            GameObject& segment = Child(scene, board, "Segment", {-c.x, c.y, 0.055f});
            MeshRenderer& r = segment.AddComponent<MeshRenderer>(
                isAcross[s] ? across : upright, std::vector<Material>{Glowing(Digit, 0.9f)});
            r.castsShadow = false;
            // Segments begin dark, and the display component keeps a pointer to each renderer; the
            // colon below is left visible.
            r.isVisible = false;
            display.segments[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)] = &r;
        }
    }
    GameObject& colon = Child(scene, board, "Colon", {0.0f, 0.0f, 0.055f});
    Mesh dots;
    dots.Append(MeshFactory::Box({0.035f, 0.035f, 0.012f}), Move({0.0f, 0.06f, 0.0f}));
    dots.Append(MeshFactory::Box({0.035f, 0.035f, 0.012f}), Move({0.0f, -0.06f, 0.0f}));
    display.colon = &Show(colon, std::move(dots), Glowing(Digit, 0.9f), false);
    return root;
}

// ---- A flower that bounces ----

// Squashes and stretches the bloom for half a second on each "pulse".
Animator::Motion Bounce(Transform& bloom) {
    struct State {
        // Longer than the bounce lasts, so a new flower starts at rest: the first update clamps it
        // to the end, where the wave is zero.
        float elapsed = 1.0f;
        // The trigger's id in the animator it was looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId pulse;
    };
    // Held by shared pointer so that copies of the returned function work on the same state. The
    // bloom is kept as a raw pointer and must outlive the animator.
    auto state = std::make_shared<State>();
    Transform* bounced = &bloom;
    return [state, bounced](Animator& animator, float dt) {
        constexpr float Seconds = 0.55f;
        // The id is looked up by name once, and again only if the function is run by a different
        // animator, since an id belongs to the animator that issued it.
        if (state->idsOf != &animator) {
            state->idsOf = &animator;
            state->pulse = animator.TriggerId("pulse");
        }
        // A pulse that arrives in mid-bounce restarts the motion from the beginning.
        if (animator.ConsumeTrigger(state->pulse)) {
            state->elapsed = 0.0f;
        }
        // Clamped so that k never passes 1; beyond that the factor (1 - k) would turn negative and
        // the swing would grow again.
        state->elapsed = std::min(state->elapsed + dt, Seconds);
        const float k = state->elapsed / Seconds;
        // One and a half swings that fade to nothing. At k 1/6 the sine is 1 and the wave about
        // 0.29, so the bloom is 1.29 high and 0.85 wide. At k 0.5 the sine is -1 and the wave
        // -0.175, so it is 0.83 high and 1.09 wide.
        const float wave = std::sin(k * TwoPi * 1.5f) * (1.0f - k) * 0.35f;
        // Overwrites the whole scale, which is why the flower's size has to stay on the root and
        // not on the bloom.
        bounced->localScale = {1.0f - wave * 0.5f, 1.0f + wave, 1.0f - wave * 0.5f};
    };
}

GameObject& MakeBounceFlower(Scene& scene, const SceneProp& prop) {
    GameObject& root = Root(scene, "BounceFlower", prop);
    // The bloom's origin is at the foot of the stem, so squashing keeps the foot on the ground.
    GameObject& bloom = Child(scene, root, "Bloom", {});
    Mesh mesh =
        Painted(MeshFactory::Tube({{0, 0, 0}, {0.03f, 0.3f, 0}, {0, 0.6f, 0}}, 0.025f, 6), Stalk);
    mesh.Append(Painted(MeshFactory::Sphere(1.0f, 8, 6), Stalk),
                Pose({0.09f, 0.22f, 0.0f}, Turn(-30.0f, {0, 0, 1}), {0.1f, 0.025f, 0.05f}));
    for (int i = 0; i < 6; ++i) {
        const float a = TwoPi * static_cast<float>(i) / 6.0f;
        // Turning by minus the angle points each petal's long axis outward from the centre.
        mesh.Append(Painted(MeshFactory::Sphere(1.0f, 10, 8), prop.color),
                    Pose({std::cos(a) * 0.1f, 0.62f, std::sin(a) * 0.1f},
                         Turn(-glm::degrees(a), {0, 1, 0}), {0.1f, 0.035f, 0.065f}));
    }
    mesh.Append(Painted(MeshFactory::Sphere(0.065f, 10, 8), {1.0f, 0.85f, 0.25f, 1.0f}),
                Move({0.0f, 0.64f, 0.0f}));
    ShowPainted(bloom, std::move(mesh), 0.3f);
    // The volume it watches: over the track at `watch`, in the flower's own frame.
    Collider& volume = root.AddComponent<Collider>();
    // The volume hangs on the root because the bloom's scale changes during a bounce and would
    // resize it.
    volume.isTrigger = true;
    volume.shape = ColliderShape::Box;
    const glm::quat turn = root.transform.localRotation;
    // Undoes the root's move, turn and scale in reverse order. With position (3.3, 0, 4.5), size
    // 2.2 and watch (2.7, 1.55, 3.9), unturned, the centre is about (-0.27, 0.70, -0.27). The size
    // must not be zero.
    volume.center = glm::inverse(turn) * (prop.watch - prop.position) / prop.size;
    // Divided by the size so that the root's scale brings the box back to 1.1 by 1.6 by 1.1 in the
    // world, however large the flower is.
    volume.size = glm::vec3(1.1f, 1.6f, 1.1f) / prop.size;
    Animator& animator = root.AddComponent<Animator>();
    animator.motion = Bounce(bloom.transform);
    animator.SetPresentationOnly(true);  // bends the bloom, not the watching volume
    root.AddComponent<FlowerBounce>().anim = &animator;
    return root;
}

// ---- Drifting things ----

GameObject& MakeDriftingCloud(Scene& scene, const SceneProp& prop) {
    // Takes only position, size and velocity from the prop. WrapAround keeps its default limits
    // here, unlike on the balloon.
    GameObject& cloud = SceneKit::MakeCloud(scene, prop.position, prop.size);
    cloud.name = "DriftingCloud";
    cloud.AddComponent<Movement>().movementVector = prop.velocity;
    cloud.AddComponent<WrapAround>();
    return cloud;
}

GameObject& MakeBird(Scene& scene) {
    GameObject& bird = scene.CreateObject("Bird");
    GameObject& body = Child(scene, bird, "Body", {});
    Mesh mesh = Painted(MeshFactory::Sphere(1.0f, 10, 8), {0.25f, 0.3f, 0.45f, 1.0f});
    Mesh shaped;
    shaped.Append(mesh, Pose({0, 0, 0}, glm::quat(1, 0, 0, 0), {0.16f, 0.1f, 0.1f}));
    shaped.Append(Painted(MeshFactory::Cone(0.04f, 0.08f, 6), {1.0f, 0.7f, 0.2f, 1.0f}),
                  Pose({0.17f, 0.0f, 0.0f}, Turn(-90.0f, {0, 0, 1})));
    for (int side = -1; side <= 1; side += 2) {
        // Mirroring the angle with the side makes both outer wing tips hang equally low.
        shaped.Append(Painted(MeshFactory::Box({0.14f, 0.015f, 0.3f}), {0.3f, 0.36f, 0.52f, 1.0f}),
                      Pose({0.0f, 0.04f, 0.17f * static_cast<float>(side)},
                           Turn(18.0f * static_cast<float>(side), {1, 0, 0})));
    }
    ShowPainted(body, std::move(shaped), 0.3f, false);
    // The bob sits on the body, which leaves the bird object itself to the FollowObject that the
    // balloon adds.
    PropMotion& flap = body.AddComponent<PropMotion>();
    flap.bobHeight = 0.1f;
    flap.bobSeconds = 0.9f;
    return bird;
}

GameObject& MakeDriftingBalloon(Scene& scene, const SceneProp& prop) {
    GameObject& root = Root(scene, "DriftingBalloon", prop);
    GameObject& body = Child(scene, root, "Body", {});
    Mesh mesh;
    const glm::vec4 stripe{1.0f, 0.95f, 0.85f, 1.0f};
    Mesh envelope = MeshFactory::Sphere(1.0f, 16, 12);
    for (std::size_t i = 0; i < envelope.positions.size(); ++i) {
        const glm::vec3 p = envelope.positions[i];
        const float a = std::atan2(p.z, p.x);
        // The colours need one entry per vertex before they can be written by index; after the
        // first pass this changes nothing.
        envelope.colors.resize(envelope.positions.size());
        // Eight stripes of 45 degrees in alternating colours. Adding a full turn keeps the angle
        // positive, since fmod keeps the sign of its input. An angle of 30 degrees becomes 390,
        // leaves 30 and takes the prop's colour; -30 becomes 330, leaves 60 and takes the cream.
        envelope.colors[i] =
            std::fmod(a + TwoPi, TwoPi / 4.0f) < TwoPi / 8.0f ? prop.color : stripe;
    }
    mesh.Append(envelope, Pose({0.0f, 1.5f, 0.0f}, glm::quat(1, 0, 0, 0), {0.9f, 1.05f, 0.9f}));
    mesh.Append(Painted(MeshFactory::Cone(0.55f, 0.6f, 12), prop.color),
                Pose({0.0f, 0.62f, 0.0f}, Turn(180.0f, {1, 0, 0})));
    for (int i = 0; i < 4; ++i) {
        const float a = TwoPi * (static_cast<float>(i) + 0.5f) / 4.0f;
        const glm::vec3 top{std::cos(a) * 0.3f, 0.55f, std::sin(a) * 0.3f};
        const glm::vec3 low{std::cos(a) * 0.2f, 0.1f, std::sin(a) * 0.2f};
        mesh.Append(Painted(MeshFactory::Tube({top, low}, 0.012f, 4), DarkWood));
    }
    mesh.Append(Painted(MeshFactory::RoundedBox({0.42f, 0.3f, 0.42f}, 0.04f, 2), Basket),
                Move({0.0f, 0.0f, 0.0f}));
    ShowPainted(body, std::move(mesh), 0.45f, false);
    // The bob has to be on the body: on the root, PropMotion would put the balloon back at its
    // resting place each frame and cancel the drift.
    PropMotion& bob = body.AddComponent<PropMotion>();
    bob.bobHeight = 0.2f;
    bob.bobSeconds = 5.0f;
    root.AddComponent<Movement>().movementVector = prop.velocity;
    // Balloons fly low, in front of the scenery: they come round just out of sight.
    WrapAround& wrap = root.AddComponent<WrapAround>();
    wrap.minX = -BalloonSpan;
    wrap.maxX = BalloonSpan;
    // A bird keeps up with it, a little behind and above, flying the same way.
    GameObject& bird = MakeBird(scene);
    bird.transform.SetParent(&root.transform, false);
    // A balloon with no velocity has no direction to normalise, so the bird then faces +X instead
    // of getting NaN.
    const glm::vec3 way = glm::dot(prop.velocity, prop.velocity) > 0.0f
                              ? glm::normalize(prop.velocity)
                              : glm::vec3(1.0f, 0.0f, 0.0f);
    bird.transform.localRotation = YawFacing(way);
    FollowObject& follow = bird.AddComponent<FollowObject>();
    follow.ObjectToFollow = &root.transform;
    // For velocity along +X and size 0.9 the offset is (-1.44, 1.71, 0): behind by 1.6 sizes and
    // above by 1.9.
    follow.WorldOffset = (-way * 1.6f + glm::vec3(0.0f, 1.9f, 0.0f)) * prop.size;
    // Starts the bird at its following distance, so it has no gap to close at first.
    bird.transform.SetPosition(prop.position + follow.WorldOffset);
    return root;
}

// A paper plane that glides in once at the start, from `watch` to the position.
GameObject& MakePaperPlane(Scene& scene, const SceneProp& prop) {
    // The root stays at the origin, unturned and at scale 1, so that the plane and the waypoints
    // can be given in stage coordinates. The size is set on the plane alone.
    GameObject& root = scene.CreateObject("PaperPlane");
    GameObject& plane = Child(scene, root, "Plane", prop.watch);
    const glm::vec3 travel = prop.position - prop.watch;
    const glm::vec3 flat{travel.x, 0.0f, travel.z};
    // A straight drop has no level direction, and normalising zero would give NaN, so the plane
    // then keeps its default heading.
    if (glm::dot(flat, flat) > 0.0f) {
        plane.transform.localRotation = YawFacing(glm::normalize(flat));
    }
    plane.transform.localScale = glm::vec3(prop.size);
    Mesh mesh;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // Both wings share the nose and a tail point 0.04 lower, which forms the fold. A single
        // sheet has no thickness, so the triangle must be visible from both sides.
        Mesh wing = MeshFactory::TwoSidedTriangle({0.25f, 0.0f, 0.0f}, {-0.2f, 0.02f, 0.16f * s},
                                                  {-0.2f, -0.04f, 0.0f});
        wing.SetColor(White);
        mesh.Append(wing);
    }
    ShowPainted(plane, std::move(mesh), 0.2f);
    Rigidbody& body = plane.AddComponent<Rigidbody>();
    // Without this, gravity would pull the plane off its path.
    body.useGravity = false;
    DoPathTest& path = plane.AddComponent<DoPathTest>();
    // Just past halfway and raised by 0.8, so the glide arches above the straight line. From (-7,
    // 5, 6) to (-2.6, 1.1, 2.1) it is about (-4.58, 3.66, 3.86).
    const glm::vec3 middle = glm::mix(prop.watch, prop.position, 0.55f) + glm::vec3(0, 0.8f, 0);
    const glm::vec3 points[3] = {prop.watch, middle, prop.position};
    for (const glm::vec3& p : points) {
        // Added in flight order. They are children of the root and not of the plane, or they would
        // be carried along as it flies.
        path.waypointTransforms.push_back(&Child(scene, root, "Waypoint", p).transform);
    }
    return root;
}

// ---- The koi pond ----

GameObject& MakeKoiPond(Scene& scene, const SceneProp& prop) {
    GameObject& root = Root(scene, "KoiPond", prop);
    Mesh rim;
    for (int i = 0; i < 14; ++i) {
        const float a = TwoPi * static_cast<float>(i) / 14.0f;
        // The seed differs from stone to stone, 3, 10, 17 and so on, which varies the shapes but
        // repeats them in each pond. Fourteen stones on a circle of radius 0.82 sit about 0.37
        // apart, and at about 0.32 across they nearly touch.
        rim.Append(
            Painted(MeshFactory::Rock(0.16f, static_cast<std::uint32_t>(i) * 7u + 3u, 8, 6), Stone),
            Move({std::cos(a) * 0.82f, 0.04f, std::sin(a) * 0.82f}));
    }
    rim.Append(Painted(MeshFactory::Cylinder(0.8f, 0.02f, 28), {0.2f, 0.35f, 0.45f, 1.0f}));
    ShowPainted(root, std::move(rim), 0.2f);
    GameObject& school = Child(scene, root, "Koi", {0.0f, 0.03f, 0.0f});
    for (int i = 0; i < 2; ++i) {
        const float a = static_cast<float>(i) * 3.1415926f;
        GameObject& koi =
            Child(scene, school, "Fish", {std::cos(a) * 0.42f, 0.0f, std::sin(a) * 0.42f});
        koi.transform.localRotation = Turn(i == 0 ? 90.0f : -90.0f, {0, 1, 0});
        koi.transform.localScale = glm::vec3(2.4f);
        ShowPainted(koi, FishMesh(i == 0 ? prop.color : White), 0.5f, false);
    }
    // Spinning the shared parent carries both fish round the middle, so they stay opposite each
    // other. At 25 degrees a second a lap takes 14.4 seconds.
    PropMotion& swim = school.AddComponent<PropMotion>();
    swim.spinDegreesPerSecond = -25.0f;
    GameObject& surface = Child(scene, root, "Surface", {0.0f, 0.09f, 0.0f});
    Material water;
    water.shading = Material::Shading::Water;
    water.isTransparent = true;
    water.color = {0.4f, 0.75f, 0.95f, 0.55f};
    Show(surface, MeshFactory::Disc(0.78f, 28), water, false);
    // Made in stage coordinates, with the prop's size already multiplied in. The true passed to
    // SetParent below keeps that world pose, so the root's scale is not applied a second time.
    GameObject& grass =
        SceneKit::MakeGrassTuft(scene, prop.position + glm::vec3(0.9f, 0.0f, 0.5f) * prop.size,
                                0.9f * prop.size, 11u, {0.33f, 0.65f, 0.27f, 1.0f});
    grass.transform.SetParent(&root.transform, true);
    KoiPond& pond = root.AddComponent<KoiPond>();
    if (MeshRenderer* tuft = grass.GetComponentInChildren<MeshRenderer>();
        tuft != nullptr && !tuft->materials.empty()) {
        // Points into the renderer's own material list, so that list must not grow or be replaced
        // afterwards. If the tuft has no renderer or no material, the pointer keeps its default.
        pond.grassMat = &tuft->materials.front();
    }
    return root;
}

}  // namespace

namespace ScenePropKit {

// The scene creates the object, and the caller gets a reference to its root. For a paper plane
// that root is at the origin and not at prop.position.
GameObject& Make(Scene& scene, const SceneProp& prop) {
    switch (prop.kind) {
        case ScenePropKind::PicnicTable:
            return MakePicnicTable(scene, prop);
        case ScenePropKind::ClockPost:
            // The post and the bare face share one builder, and the flag decides on the post, the
            // height and the tilt.
            return MakeClockPost(scene, prop, true);
        case ScenePropKind::ClockFace:
            return MakeClockPost(scene, prop, false);
        case ScenePropKind::ClockSign:
            return MakeClockSign(scene, prop);
        case ScenePropKind::BounceFlower:
            return MakeBounceFlower(scene, prop);
        case ScenePropKind::DriftingCloud:
            return MakeDriftingCloud(scene, prop);
        case ScenePropKind::DriftingBalloon:
            return MakeDriftingBalloon(scene, prop);
        case ScenePropKind::PaperPlane:
            return MakePaperPlane(scene, prop);
        case ScenePropKind::KoiPond:
            return MakeKoiPond(scene, prop);
    }
    // Reached only by a value that matches no case. The result is an empty object, so callers
    // still get a valid reference. Leaving out a default label lets compilers warn when a new kind
    // has no case.
    return scene.CreateObject("SceneProp");
}

}  // namespace ScenePropKit
