/*
 * Builds a whole stage in a scene from one StageRecipe. Build sets the global render settings,
 * makes the Stage root, then runs one helper after another; they create their objects, attach them
 * under the stage and store on the Stage the pointers to what they made. Order counts: the lights
 * must exist before the scene settings look them up by name, and the camera before its stops copy
 * its pose. JumpZone works from the recipe alone, without a scene. Make wraps a recipe in a
 * template whose function runs Build.
 */
#include "content/stages/StageAssembler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "content/GrassScatter.h"
#include "content/SceneKit.h"
#include "content/StageBuilder.h"
#include "content/stages/ScenePropKit.h"
#include "content/stages/StageProps.h"
#include "gameplay/Stage.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WaterSurface.h"
#include "props/ApplicationFPS60.h"
#include "props/CamZoomForAds.h"
#include "props/MoveCamera.h"
#include "props/RotateLight.h"
#include "props/ShadowDistance.h"

namespace {

// The completion decoration grows in over this long, overshooting a little.
constexpr float CompletionGrowSeconds = 0.8f;
// The flip zone's floor and height above the highest jump-off point: a droplet's body passes
// through it on the way up and leaves it on the way down.
constexpr float JumpZoneFloor = 3.1f;
// The zone spans 3.1 to 4.6 above the highest track end, under the 5.1 that a droplet rises. A
// track that ends more than 2 units below the highest one would send its droplets up short of the
// zone's floor.
constexpr float JumpZoneHeight = 1.5f;
// Added on both sides in x and z, so the zone keeps a width of 2.4 even when a track ends straight
// above the landing point.
constexpr float JumpZoneMargin = 1.2f;

// Runs from 0 at t = 0 to 1 at t = 1 and passes the target on the way: it peaks at about 1.1 near
// t = 0.58, then settles back.
float EaseOutBack(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float c = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// Holds the decoration at no size until "complete", then grows it to its full size.
Animator::Motion GrowInOnComplete(Transform& target) {
    // Kept outside the callable, behind a shared pointer, so that copies of the motion go on with
    // one clock instead of each starting its own.
    struct State {
        float elapsed = -1.0f;  // below 0: not started
        // The trigger's id in the animator it was looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId complete;
    };
    auto state = std::make_shared<State>();
    // The motion keeps this bare pointer, so the transform must live as long as the motion.
    // AddCompletion ensures this by putting the animator on the same object.
    Transform* grown = &target;
    return [state, grown](Animator& animator, float dt) {
        // The null start value makes the first call look the id up; later calls reuse it unless
        // the motion is run by another animator.
        if (state->idsOf != &animator) {
            state->idsOf = &animator;
            state->complete = animator.TriggerId("complete");
        }
        // The trigger call already adds its own dt below, and a second trigger restarts the growth
        // from nothing.
        if (animator.ConsumeTrigger(state->complete)) {
            state->elapsed = 0.0f;
        }
        if (state->elapsed < 0.0f) {
            grown->localScale = glm::vec3(0.001f);
            return;
        }
        state->elapsed = std::min(state->elapsed + dt, CompletionGrowSeconds);
        // The curve is 0 at the start, and a scale of 0 would flatten the transform to one that
        // cannot be inverted, hence the small floor.
        const float k = std::max(EaseOutBack(state->elapsed / CompletionGrowSeconds), 0.001f);
        grown->localScale = glm::vec3(k);
    };
}

// These settings are global, so the stage built last decides them. Reset has to come first: it
// clears what an earlier stage left, and run later it would wipe the values set here.
void ApplySky(const StageLook& look) {
    RenderSettings::Reset();
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::ambientSkyColor = look.ambientSky;
    RenderSettings::ambientGroundColor = look.ambientGround;
    RenderSettings::fogColor = look.fog;
    RenderSettings::fogStart = look.fogStart;
    RenderSettings::fogEnd = look.fogEnd;
    RenderSettings::shadowGroundHeight = 0.0f;
    RenderSettings::shadowStrength = look.shadowStrength;
}

// AddSceneSettings finds both lights again by the names "Sun" and "PointLight", so a name changed
// here must change there too.
void AddLights(Stage& stage, Scene& scene, const SceneKit::LightRig& rig) {
    GameObject& sun = scene.CreateObject("Sun", &stage.GetTransform());
    sun.transform.localRotation = Transform::EulerToQuat(rig.sunEuler);
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.color = rig.sunColor;
    sunLight.intensity = rig.sunIntensity;
    GameObject& lamp = scene.CreateObject("PointLight", &stage.GetTransform());
    lamp.transform.localPosition = rig.pointPosition;
    Light& point = lamp.AddComponent<Light>();
    point.type = Light::Type::Point;
    point.color = rig.pointColor;
    point.intensity = rig.pointIntensity;
    point.range = rig.pointRange;
}

void AddTracks(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    for (const TrackLayout& track : recipe.tracks) {
        GameObject& object =
            SceneKit::MakeTrack(scene, track.name, track.points, recipe.look.track);
        if (recipe.look.trackGlow > 0.0f) {
            // Lights up the materials of the first renderer found under the track. A glow of 0
            // skips this and leaves the materials as MakeTrack set them.
            if (MeshRenderer* drawn = object.GetComponentInChildren<MeshRenderer>()) {
                for (Material& material : drawn->materials) {
                    material.emission = recipe.look.trackGlow;
                }
            }
        }
        StageBuilder::AddPath(stage, *object.GetComponent<PathCreator>());
    }
}

// The ground that opaque props standing on it hide whole: the pool's basin, whose walls reach
// below the ground's lowest point while its floor stands no higher than the ground.
std::vector<std::vector<glm::vec2>> HiddenGround(const StageRecipe& recipe) {
    std::vector<std::vector<glm::vec2>> hidden;
    const PoolLayout& pool = recipe.pool;
    // A pool raised above the ground leaves the ground under it in view, so nothing is cut out
    // then.
    if (pool.center.y <= 0.0f) {
        std::vector<glm::vec2> outline = MeshFactory::BasinFootprint(
            pool.innerSize, pool.cornerRadius, recipe.look.pool.wallThickness);
        for (glm::vec2& point : outline) {
            // The outline is made round the origin; the second component of each point stands for
            // z, not for height.
            point += glm::vec2(pool.center.x, pool.center.z);
        }
        hidden.push_back(std::move(outline));
    }
    return hidden;
}

// The corner radius comes from the layout and replaces the one in the look. HiddenGround uses the
// same layout radius and wall thickness, so the hole in the ground matches the basin made here.
void AddPool(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    const PoolLayout& layout = recipe.pool;
    SceneKit::PoolStyle style = recipe.look.pool;
    style.cornerRadius = layout.cornerRadius;
    const SceneKit::PoolParts pool = SceneKit::MakePool(scene, layout.center, layout.innerSize,
                                                        layout.depth, layout.goalFraction, style);
    StageBuilder::Adopt(stage, *pool.root);
    if (WaterSurface* surface = pool.waterPlane->GetComponent<WaterSurface>()) {
        surface->shallowColor = recipe.look.waterShallow;
        surface->deepColor = recipe.look.waterDeep;
    }
    stage.waterPlane = &pool.waterPlane->transform;
    stage.waterFirstDropTransform = pool.firstDrop;
    stage.waterGoalTransform = pool.goal;
    stage.jumpEndTransform = &StageBuilder::AddMarker(stage, scene, "JumpEnd", layout.landing);
    glm::vec3 zoneCenter;
    glm::vec3 zoneSize;
    StageAssembler::JumpZone(recipe, zoneCenter, zoneSize);
    StageBuilder::AddTrigger(stage, scene, "JumpAnimTrigger", "JumpAnimTrigger", zoneCenter,
                             zoneSize);
}

// Blades scattered along the top of every track, where the droplets run.
void AddGrass(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    const GrassLayout& layout = recipe.grass;
    // Without a strip width or a density there is nothing to scatter, and stage.grassPhysics is
    // left as it was.
    if (layout.stripWidth <= 0.0f || layout.bladesPerSquareUnit <= 0.0f) {
        return;
    }
    auto blades = std::make_shared<std::vector<GrassPhysics::Blade>>();
    // A fixed start with one step per track gives each track its own scatter and yet the same
    // grass on each build.
    std::uint32_t seed = 17u;
    for (const TrackLayout& track : recipe.tracks) {
        GrassScatter::AlongTrack(track.points, layout.stripWidth, layout.bladeHeight,
                                 layout.bladesPerSquareUnit, seed++, *blades);
    }
    GameObject& field = scene.CreateObject("Grass", &stage.GetTransform());
    GrassPhysics& grass = field.AddComponent<GrassPhysics>();
    grass.blades = std::move(blades);
    grass.rootColor = layout.rootColor;
    grass.tipColor = layout.tipColor;
    grass.windStrength = layout.windStrength;
    stage.grassPhysics = &grass;
}

void AddCompletion(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    const CompletionLayout& completion = recipe.completion;
    const glm::vec3 poolCenter = recipe.pool.center;
    GameObject& parent = scene.CreateObject("StageComplete", &stage.GetTransform());
    // Growth scales about this point, so the whole decoration swells out of the pool's centre. Its
    // parts are placed in stage coordinates before they are attached, not as offsets from this
    // parent.
    parent.transform.localPosition = poolCenter;
    if (completion.hasRainbow) {
        // Behind the pool, so the droplets' jumps pass in front of it.
        const glm::vec3 foot =
            poolCenter + glm::vec3(0.0f, recipe.pool.depth, recipe.pool.innerSize.y * 0.5f + 0.4f);
        StageProps::MakeRainbow(scene, foot, completion.rainbowRadius)
            .transform.SetParent(&parent.transform, true);
    }
    if (!completion.confettiColors.empty()) {
        GameObject& confetti =
            StageProps::MakeConfetti(scene, poolCenter + glm::vec3(0.0f, recipe.pool.depth, 0.0f),
                                     completion.confettiColors);
        confetti.transform.SetParent(&parent.transform, true);
    }
    for (const Prop& prop : completion.props) {
        StageProps::Make(scene, prop).transform.SetParent(&parent.transform, true);
    }
    Animator& animator = parent.AddComponent<Animator>();
    animator.motion = GrowInOnComplete(parent.transform);
    // Starts switched off. Showing the parent is not enough: until "complete" is fired on its
    // animator, the motion holds the scale at 0.001.
    parent.SetActive(false);
    stage.stageCompleteParent = &parent;
    stage.stageCompleteAnim = &animator;
}

void AddSceneProps(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    for (const SceneProp& prop : recipe.sceneProps) {
        StageBuilder::Adopt(stage, ScenePropKit::Make(scene, prop));
    }
}

glm::quat LookRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 direction = to - from;
    // Two equal points give no direction, and normalising a zero vector would yield NaN, so the
    // result is no rotation.
    if (glm::dot(direction, direction) <= 0.0f) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
}

// The camera stops the debug button steps through, the stage's own view first.
void AddCameraStops(Stage& stage, Scene& scene, Camera& camera, const StageRecipe& recipe) {
    std::vector<ViewLayout> stops = recipe.cameraStops;
    if (stops.empty()) {
        const ViewLayout& view = recipe.view;
        // Without stops in the recipe two are derived. This one moves 45% of the way to the pool:
        // a view from (0, 11.8, -9.8) onto a pool at the origin gives about (0, 6.5, -5.4). The
        // other swings the view by 40 degrees round the vertical through its target, at the same
        // height and distance.
        const glm::vec3 closer = glm::mix(view.position, recipe.pool.center, 0.45f);
        const glm::vec3 offset = view.position - view.lookAt;
        const glm::vec3 side =
            view.lookAt + glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) * offset;
        stops = {{closer, recipe.pool.center, view.fieldOfView},
                 {side, view.lookAt, view.fieldOfView}};
    }
    GameObject& parent = scene.CreateObject("CameraStops", &stage.GetTransform());
    MoveCamera& mover = camera.GetGameObject().AddComponent<MoveCamera>();
    mover.camera = &camera;
    GameObject& own = scene.CreateObject("Stop", &parent.transform);
    // Read from the camera itself, so AddCamera has to run first.
    own.transform.SetPosition(camera.GetTransform().GetPosition());
    own.transform.SetRotation(camera.GetTransform().GetRotation());
    mover.allCameraTransforms.push_back(&own.transform);
    for (const ViewLayout& stop : stops) {
        GameObject& marker = scene.CreateObject("Stop", &parent.transform);
        marker.transform.SetPosition(stop.position);
        marker.transform.SetRotation(LookRotation(stop.position, stop.lookAt));
        mover.allCameraTransforms.push_back(&marker.transform);
    }
}

// The frame rate, the shadow reach, the sun's turn with its debug switches, and a probe under the
// pool for the ad recordings' zoom.
void AddSceneSettings(Stage& stage, Scene& scene, const StageRecipe& recipe) {
    GameObject& settings = scene.CreateObject("SceneSettings", &stage.GetTransform());
    settings.AddComponent<ApplicationFPS60>();
    if (recipe.shadowDistance > 0.0f) {
        settings.AddComponent<ShadowDistance>().shadowDistance = recipe.shadowDistance;
    }
    RotateLight& rotate = settings.AddComponent<RotateLight>();
    rotate.YRotateSpeed = recipe.sunTurnDegreesPerSecond;
    if (Transform* sun = stage.GetTransform().Find("Sun")) {
        rotate.mainLight = sun->GetGameObject().GetComponent<Light>();
    }
    if (Transform* lamp = stage.GetTransform().Find("PointLight")) {
        rotate.pointLight = lamp->GetGameObject().GetComponent<Light>();
    }
    GameObject& probe = scene.CreateObject("ZoomProbe", &stage.GetTransform());
    // Two units under the pool's centre.
    probe.transform.localPosition = recipe.pool.center - glm::vec3(0.0f, 2.0f, 0.0f);
    Collider& volume = probe.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 0.5f;
    probe.AddComponent<CamZoomForAds>();
}

}  // namespace

namespace StageAssembler {

void JumpZone(const StageRecipe& recipe, glm::vec3& center, glm::vec3& size) {
    // Both corners start at the landing point, so the box holds it whatever the tracks do.
    glm::vec3 low = recipe.pool.landing;
    glm::vec3 high = recipe.pool.landing;
    float top = -1e9f;
    for (const TrackLayout& track : recipe.tracks) {
        // back() on an empty list is undefined, so a track without points is left out.
        if (track.points.empty()) {
            continue;
        }
        const glm::vec3 end = track.points.back();
        low = glm::min(low, end);
        high = glm::max(high, end);
        top = std::max(top, end.y);
    }
    // No track had a point, so the landing height stands in for the jump-off height.
    if (top < -1e8f) {
        top = recipe.pool.landing.y;
    }
    // With a landing at (0, 0.9, -0.1) and track ends at (±1.2, 1.75, 2.4), the centre is (0, 5.6,
    // 1.15) and the size (4.8, 1.5, 4.9). The landing's height does not count here, as the zone
    // hangs from the highest track end.
    center = {(low.x + high.x) * 0.5f, top + JumpZoneFloor + JumpZoneHeight * 0.5f,
              (low.z + high.z) * 0.5f};
    size = {high.x - low.x + 2.0f * JumpZoneMargin, JumpZoneHeight,
            high.z - low.z + 2.0f * JumpZoneMargin};
}

GameObject& Build(Scene& scene, const StageRecipe& recipe) {
    const StageLook& look = recipe.look;
    ApplySky(look);
    Stage& stage = StageBuilder::MakeRoot(scene, recipe.data);
    if (look.hasGround) {
        StageBuilder::Adopt(stage, SceneKit::MakeGround(scene, {160.0f, 160.0f}, look.ground,
                                                        HiddenGround(recipe)));
    }
    AddLights(stage, scene, look.lights);
    Camera& camera = StageBuilder::AddCamera(stage, scene, recipe.view.position, recipe.view.lookAt,
                                             recipe.view.fieldOfView);
    // The horizon colour goes to the camera, not to RenderSettings, so it can be set no earlier
    // than here.
    camera.backgroundColor = look.horizon;

    GameObject& spawner = SceneKit::MakeSpawner(scene, recipe.spawner, look.spawnerRoof);
    spawner.transform.localRotation =
        glm::angleAxis(glm::radians(recipe.spawnerYawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    StageBuilder::Adopt(stage, spawner);
    stage.spawner = spawner.GetComponent<Animator>();

    AddTracks(stage, scene, recipe);
    AddPool(stage, scene, recipe);
    AddGrass(stage, scene, recipe);
    for (const Prop& prop : recipe.props) {
        StageBuilder::Adopt(stage, StageProps::Make(scene, prop));
    }
    for (const std::vector<glm::vec3>& fence : recipe.fences) {
        StageBuilder::Adopt(stage, SceneKit::MakeFence(scene, fence, recipe.fenceColor));
    }
    AddCompletion(stage, scene, recipe);
    AddSceneProps(stage, scene, recipe);
    AddSceneSettings(stage, scene, recipe);
    AddCameraStops(stage, scene, camera, recipe);

    Material body = SceneKit::Lit(look.dropletBody, 0.65f);
    body.emission = look.dropletGlow;
    Material accent = SceneKit::Lit(look.dropletAccent, 0.4f);
    accent.emission = look.dropletGlow;
    // Body first, accent second; both share one glow but differ in smoothness.
    stage.stageDropletMaterials = {body, accent};
    return stage.GetGameObject();
}

// Copies the recipe to shared storage, so the template may outlive the caller's recipe, and copies
// of its function share that one unchanging copy. The stage data is stored beside it and can be
// read without building anything.
StageTemplate Make(const StageRecipe& recipe) {
    auto shared = std::make_shared<const StageRecipe>(recipe);
    return StageTemplate{recipe.data,
                         [shared](Scene& scene) -> GameObject& { return Build(scene, *shared); }};
}

}  // namespace StageAssembler
