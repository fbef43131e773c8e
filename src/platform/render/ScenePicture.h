// A throwaway scene built for one picture (a stage shown on the world map): the builder's objects
// and the camera that photographs them. Building a scene may set the scene-wide look (sky, fog,
// ambient light); that look holds while the picture lives, and the running game's look is put
// back when it is dropped. The renderer builds, draws and drops one within a frame.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

class Camera;
class Scene;

class ScenePicture {
public:
    explicit ScenePicture(const std::function<void(Scene&)>& build);
    ~ScenePicture();
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;

    const Scene& GetScene() const { return *scene; }
    // The first enabled camera of the scene; null when it has none (nothing to photograph).
    const Camera* GetCamera() const { return camera; }

private:
    struct Look {
        glm::vec3 skyTopColor, ambientSkyColor, ambientGroundColor, fogColor;
        float fogStart, fogEnd, shadowGroundHeight, shadowDistance, shadowStrength;
    };
    static Look SaveLook();
    static void RestoreLook(const Look& look);

    Look gameLook;
    std::unique_ptr<Scene> scene;
    const Camera* camera = nullptr;
};
