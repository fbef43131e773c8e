// A hidden window with a GL 3.3 core context, for tests and benchmarks that draw in their own
// process (SDL_VIDEODRIVER=offscreen unless set), and the game's frame drawn into a renderer as
// the desktop draws it: the scene, then the interface over it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"

class OffscreenGlWindow {
public:
    OffscreenGlWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return;
        }
        isSdlUp = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("offscreen", 0, 0, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr) {
            error = std::string("no GL context: ") + SDL_GetError();
        }
    }
    ~OffscreenGlWindow() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (isSdlUp) {
            SDL_Quit();
        }
    }
    OffscreenGlWindow(const OffscreenGlWindow&) = delete;
    OffscreenGlWindow& operator=(const OffscreenGlWindow&) = delete;

    bool IsReady() const { return context != nullptr; }
    // Why there is no context.
    const std::string& Error() const { return error; }
    // Sets up a renderer on this context, with the game's assets.
    static bool InitializeRenderer(Renderer& renderer, std::string& failure) {
        return renderer.Initialize([](const char* name) { return SDL_GL_GetProcAddress(name); },
                                   PLINKWELL_ASSET_DIR, failure);
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool isSdlUp = false;
    std::string error;
};

// Draws the scene and its interface into the whole of a width x height window.
inline void DrawGameFrame(Renderer& renderer, Scene& scene, int width, int height) {
    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawList(scene, items);
    VectorDrawList overlay;
    UiPainter::AppendUi(items, overlay);
    Renderer::Frame frame;
    frame.drawableWidth = frame.viewportWidth = width;
    frame.drawableHeight = frame.viewportHeight = height;
    frame.time = static_cast<float>(Time::unscaledTime);
    renderer.RenderFrame(scene, overlay, frame);
}
