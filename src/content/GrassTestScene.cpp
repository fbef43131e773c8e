/*
 * Sets up the ground, a sun, a camera and one field of blades, then optionally an actor registered
 * with that field. The blades come from a fixed seed before the actor is considered, so both
 * variants grow the same ones.
 */
#include "content/GrassTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "content/GrassScatter.h"
#include "content/SceneKit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/grass/GrassActor.h"
#include "platform/grass/GrassPhysics.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace {

const glm::vec3 CameraPosition{0.0f, 2.4f, -2.6f};
const glm::vec3 CameraLookAt{0.0f, 0.0f, 0.15f};
constexpr float CameraFieldOfView = 50.0f;
const glm::vec4 Soil{0.46f, 0.34f, 0.24f, 1.0f};
constexpr float BladesPerSquareUnit = 600.0f;

}  // namespace

namespace GrassTestScene {

void Build(Scene& scene, bool hasActor) {
    // The settings are shared by all scenes, so they are reset before this one sets its own fog.
    RenderSettings::Reset();
    RenderSettings::fogStart = 100.0f;
    RenderSettings::fogEnd = 200.0f;
    SceneKit::MakeGround(scene, {12.0f, 12.0f}, Soil);

    GameObject& sun = scene.CreateObject("Sun");
    sun.transform.localRotation = Transform::EulerToQuat({50.0f, -30.0f, 0.0f});
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;

    GameObject& eye = scene.CreateObject("Camera");
    eye.transform.localPosition = CameraPosition;
    // The look-at needs a unit direction that is not parallel to the up vector.
    eye.transform.localRotation =
        glm::quatLookAtLH(glm::normalize(CameraLookAt - CameraPosition), glm::vec3(0, 1, 0));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = CameraFieldOfView;
    camera.backgroundColor = {0.8f, 0.9f, 1.0f, 1.0f};

    auto blades = std::make_shared<std::vector<GrassPhysics::Blade>>();
    // The 3 by 2 patch at 600 per square unit gets 3600 blades. They are filled in before the
    // pointer is moved into the component, which leaves the local one empty.
    GrassScatter::InRectangle({0.0f, 0.0f, 0.0f}, PatchSize, BladeHeight, BladesPerSquareUnit, 5u,
                              *blades);
    GameObject& field = scene.CreateObject("Grass");
    GrassPhysics& grass = field.AddComponent<GrassPhysics>();
    grass.blades = std::move(blades);
    grass.windStrength = 0.0f;

    if (hasActor) {
        GameObject& stone = scene.CreateObject("Actor");
        stone.transform.localPosition = ActorCentre;
        GrassActor& actor = stone.AddComponent<GrassActor>();
        actor.radius = ActorRadius;
        // The actor's radius of 0.5 around a centre 0.2 up reaches a height of 0.7, above the
        // tallest possible blade of 0.3 * 1.25 = 0.375.
        grass.AddGrassActor(&actor);
    }
}

}  // namespace GrassTestScene
