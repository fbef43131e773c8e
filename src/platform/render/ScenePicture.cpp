/*
 * Swaps the global RenderSettings for the length of one picture: the constructor saves them and
 * lets a builder fill a private scene, the destructor puts them back. Pictures whose lives overlap
 * must end in reverse order, or the last restore brings back another picture's look.
 */
#include "platform/render/ScenePicture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderSettings.h"

// gameLook is declared before scene, so the look is saved before anything can change it.
ScenePicture::ScenePicture(const std::function<void(Scene&)>& build)
    : gameLook(SaveLook()), scene(std::make_unique<Scene>()) {
    // Calling an empty std::function would throw; without a builder the scene stays empty and
    // camera null.
    if (build) {
        build(*scene);
    }
    for (const auto& object : scene->GetObjects()) {
        const Camera* found = object->GetComponent<Camera>();
        if (found != nullptr && found->IsActiveAndEnabled()) {
            camera = found;
            break;
        }
    }
}

ScenePicture::~ScenePicture() {
    // Freeing the scene runs its objects' disable and destroy hooks: its camera stops being the
    // main one and its listeners leave the game's events.
    scene.reset();
    // Restored last, so that whatever the hooks above set is overwritten too.
    RestoreLook(gameLook);
}

ScenePicture::Look ScenePicture::SaveLook() {
    // Filled by position: keep Look's order, as two swapped floats would still compile.
    return {RenderSettings::skyTopColor,        RenderSettings::ambientSkyColor,
            RenderSettings::ambientGroundColor, RenderSettings::fogColor,
            RenderSettings::fogStart,           RenderSettings::fogEnd,
            RenderSettings::shadowGroundHeight, RenderSettings::shadowDistance,
            RenderSettings::shadowStrength};
}

void ScenePicture::RestoreLook(const Look& look) {
    RenderSettings::skyTopColor = look.skyTopColor;
    RenderSettings::ambientSkyColor = look.ambientSkyColor;
    RenderSettings::ambientGroundColor = look.ambientGroundColor;
    RenderSettings::fogColor = look.fogColor;
    RenderSettings::fogStart = look.fogStart;
    RenderSettings::fogEnd = look.fogEnd;
    RenderSettings::shadowGroundHeight = look.shadowGroundHeight;
    RenderSettings::shadowDistance = look.shadowDistance;
    RenderSettings::shadowStrength = look.shadowStrength;
}
