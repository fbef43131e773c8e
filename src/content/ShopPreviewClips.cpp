/*
 * Turns a table of shop items into video clips whose picture is a small 3D scene built on demand.
 * Register walks the table and hands the library one clip per row, each with a callback; when that
 * runs, BuildSet fills the scene it is given with camera, light, backdrop, floor, stage and
 * droplet. The ShopPreviewDirector added last moves the droplet from then on. Clip names come from
 * the NameOf overloads, so code that looks up a clip should build the name with the same
 * functions.
 */
#include "content/ShopPreviewClips.h"

#include <glm/gtc/quaternion.hpp>

#include "content/SceneKit.h"
#include "content/ShopPreviewDirector.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/video/VideoClipLibrary.h"

namespace {

// Each preview is a live shot of the game's own droplet in a little studio: a round stage in front
// of a soft backdrop, lit from the front left.
struct PreviewRow {
    // Chooses which of the next two fields is read: animation when true, equipment when false. The
    // other is left at its {} value and ignored.
    bool isAnimation;
    DropletAnimationType animation;
    DropletEquipmentType equipment;
    const char* wears;    // the droplet's child shown, "" for none
    int jumpAnim;         // the droplet animator's jump: 2 pirouette, 3 backflip, 4 frontflip
    float facingDegrees;  // the backpack is shown from behind
    glm::vec4 backdropTop;
    glm::vec4 backdropBottom;
    glm::vec4 stage;
};
const PreviewRow PreviewTable[] = {
    {true,
     DropletAnimationType::Backflip,
     {},
     "",
     3,
     20.0f,
     {0.62f, 0.8f, 1.0f, 1.0f},
     {0.86f, 0.94f, 1.0f, 1.0f},
     {1.0f, 0.86f, 0.55f, 1.0f}},
    {true,
     DropletAnimationType::Pirouette,
     {},
     "",
     2,
     20.0f,
     {0.86f, 0.74f, 1.0f, 1.0f},
     {0.96f, 0.9f, 1.0f, 1.0f},
     {1.0f, 0.75f, 0.82f, 1.0f}},
    {true,
     DropletAnimationType::Frontflip,
     {},
     "",
     4,
     20.0f,
     {0.6f, 0.9f, 0.78f, 1.0f},
     {0.88f, 0.98f, 0.92f, 1.0f},
     {0.98f, 0.9f, 0.6f, 1.0f}},
    {false,
     {},
     DropletEquipmentType::Shoes,
     "Shoes",
     0,
     15.0f,
     {1.0f, 0.8f, 0.62f, 1.0f},
     {1.0f, 0.94f, 0.86f, 1.0f},
     {0.62f, 0.82f, 1.0f, 1.0f}},
    {false,
     {},
     DropletEquipmentType::Sunglasses,
     "Sunglasses",
     0,
     0.0f,
     {1.0f, 0.88f, 0.5f, 1.0f},
     {1.0f, 0.97f, 0.82f, 1.0f},
     {0.55f, 0.85f, 0.7f, 1.0f}},
    {false,
     {},
     DropletEquipmentType::Backpack,
     "Backpack",
     0,
     150.0f,
     {0.7f, 0.86f, 0.6f, 1.0f},
     {0.92f, 0.97f, 0.86f, 1.0f},
     {1.0f, 0.8f, 0.6f, 1.0f}},
};

const glm::vec3 CameraPosition{0.0f, 1.08f, 2.75f};
const glm::vec3 CameraLooksAt{0.0f, 0.72f, 0.0f};
const float CameraFieldOfView = 36.0f;
const float StageRadius = 0.85f;
const float StageHeight = 0.12f;
const glm::vec2 BackdropSize{8.0f, 6.0f};
const glm::vec2 FloorSize{8.0f, 6.0f};
const float BackdropDistance = 2.2f;  // behind the droplet

// The direction must not be zero, as normalising it would divide by zero, and one straight up or
// down gives no usable turn. The one used here, (0, -0.36, -2.75), is neither.
glm::quat LookRotation(const glm::vec3& forward) {
    // The camera looks along +Z: turn +Z onto the wanted direction, keeping +Y up.
    return glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0.0f, 1.0f, 0.0f));
}

void BuildSet(Scene& set, const PreviewRow& row) {
    // Camera, backdrop, floor, stage and droplet heights are all measured from this one value, so
    // they keep their places relative to each other if it changes.
    const float ground = RenderSettings::shadowGroundHeight;

    GameObject& cameraObject = set.CreateObject("PreviewCamera");
    cameraObject.transform.localPosition = CameraPosition + glm::vec3(0.0f, ground, 0.0f);
    // The direction is taken between the two points without the ground offset, which would shift
    // both ends alike and cancel out.
    cameraObject.transform.localRotation = LookRotation(CameraLooksAt - CameraPosition);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = CameraFieldOfView;
    camera.nearClip = 0.1f;
    camera.farClip = 20.0f;
    camera.backgroundColor = row.backdropBottom;

    GameObject& sun = set.CreateObject("PreviewLight");
    sun.transform.SetEulerAngles({35.0f, 150.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.intensity = 1.05f;

    GameObject& backdrop = set.CreateObject("Backdrop");
    Mesh wall = MeshFactory::Plane(BackdropSize, 4);
    wall.colors.resize(wall.positions.size());
    for (std::size_t i = 0; i < wall.positions.size(); ++i) {
        // Maps the plane's local z from -3..3 to 0..1 for the blend: -3 gives 0 and the bottom
        // colour, 0 gives an even mix, 3 gives 1 and the top colour.
        const float up = wall.positions[i].z / BackdropSize.y + 0.5f;
        wall.colors[i] = glm::mix(row.backdropBottom, row.backdropTop, up);
    }
    // Six units high and centred 1.2 above the ground, the wall runs from 1.8 below it to 4.2
    // above. It therefore passes behind the floor, which lies 0.12 below the ground, and leaves no
    // gap where they meet.
    backdrop.transform.localPosition = {0.0f, ground + 1.2f, -BackdropDistance};
    backdrop.transform.SetEulerAngles({-90.0f, 0.0f, 0.0f});
    backdrop.AddComponent<MeshRenderer>(MeshFactory::Share(std::move(wall)),
                                        std::vector<Material>{SceneKit::Unlit(glm::vec4(1.0f))});

    GameObject& room = set.CreateObject("Floor");
    room.transform.localPosition = {0.0f, ground - StageHeight, 0.0f};
    room.AddComponent<MeshRenderer>(MeshFactory::Share(MeshFactory::Plane(FloorSize, 2)),
                                    std::vector<Material>{SceneKit::Unlit(row.backdropBottom)})
        .castsShadow = false;

    GameObject& floor = set.CreateObject("Stage");
    floor.transform.localPosition = {0.0f, ground - StageHeight, 0.0f};
    MeshRenderer& stage = floor.AddComponent<MeshRenderer>(
        MeshFactory::Share(MeshFactory::Cylinder(StageRadius, StageHeight, 40)),
        std::vector<Material>{
            SceneKit::Lit(row.stage * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f), 0.1f)});
    stage.castsShadow = false;

    GameObject& droplet = SceneKit::MakeDropletTemplate(set, "PreviewDroplet", {});
    // Filmed only: the game's physics must not meet it.
    if (Collider* collider = droplet.GetComponent<Collider>()) {
        collider->SetEnabled(false);
    }
    // A body still moved by physics would also pull against the director, which writes the
    // droplet's position itself.
    if (Rigidbody* body = droplet.GetComponent<Rigidbody>()) {
        body->SetEnabled(false);
    }
    // An empty name means nothing to wear, as in the jump rows. A name that matches no child is
    // passed over silently, so a typo in the table shows only as gear missing from the preview.
    if (row.wears[0] != '\0') {
        if (Transform* item = droplet.transform.Find(row.wears)) {
            item->GetGameObject().SetActive(true);
        }
    }

    ShopPreviewDirector& director =
        set.CreateObject("Director").AddComponent<ShopPreviewDirector>();
    // If the droplet has no animator this stays null, and the director's Update then returns at
    // once without moving the droplet.
    director.dropletAnim = droplet.GetComponent<Animator>();
    director.droplet = &droplet.transform;
    director.jumpAnim = row.jumpAnim;
    director.groundY = ground;
    director.facingDegrees = row.facingDegrees;
    if (!row.isAnimation) {
        // Gear is worn, not performed: small hops, more time to look at it.
        director.jumpHeight = 0.25f;
        director.jumpSeconds = 0.5f;
        director.runSeconds = 1.6f;
    }
}

}  // namespace

namespace ShopPreviewClips {

// Both overloads share one prefix, so a jump and a piece of equipment must not have the same type
// name, or their clips would share a name too.
std::string NameOf(DropletAnimationType type) {
    return std::string("ShopPreview-") + DropletAnimationTypeName(type);
}

std::string NameOf(DropletEquipmentType type) {
    return std::string("ShopPreview-") + DropletEquipmentTypeName(type);
}

void Register() {
    for (const PreviewRow& row : PreviewTable) {
        VideoClip clip;
        clip.name = row.isAnimation ? NameOf(row.animation) : NameOf(row.equipment);
        // With the director's default times one run and jump take 1.1 + 0.9 = 2.0 seconds, the
        // same as this length; a gear row's cycle takes 1.6 + 0.5 = 2.1.
        clip.length = 2.0f;
        // The callback holds its own copy of the row, so it does not depend on the loop. The
        // copied wears pointer stays good because it points to a string literal.
        clip.buildSet = [row](Scene& set) { BuildSet(set, row); };
        VideoClipLibrary::Register(std::move(clip));
    }
}

}  // namespace ShopPreviewClips
