// Off-screen pictures by id: targets that video players draw into and images show, and stills
// (a clip drawn once at a given time, or a scene built and photographed once, e.g. a stage's
// picture). Plain data; the renderer makes and fills the GPU side, so headless runs can create and
// use ids freely.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class Scene;

class RenderTexture {
public:
    struct Info {
        int id = -1;
        int width = 0;
        int height = 0;
        std::string name;
        glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
        // When set, the renderer draws this clip at stillTime into the texture once.
        std::string stillClip;
        float stillTime = 0.0f;
        // When set, the renderer builds this scene once, draws it through its camera into the
        // texture and frees it (see ScenePicture); a few such pictures per frame at most.
        std::function<void(Scene&)> stillScene;
    };

    // Returns the new id (1 or more). Sizes are clamped to 1..4096.
    static int Create(int width, int height, std::string name = {});
    // A texture that shows a clip frozen at a moment.
    static int CreateStill(int width, int height, std::string clipName, float atTime);
    // A texture that shows a scene built for it, photographed once; until then it shows
    // `waitingColor`.
    static int CreateStillScene(int width, int height, std::string name,
                                std::function<void(Scene&)> build, glm::vec4 waitingColor);
    static const Info* Find(int id);
    static int FindByName(const std::string& name);  // -1 when none
    static void Release(int id);
    static const std::vector<Info>& All();
    // Forgets every texture (tests, engine restart).
    static void ReleaseAll();

private:
    static std::vector<Info> textures;
    static int lastId;
};
