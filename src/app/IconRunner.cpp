/*
 * Renders the icon scene once over black and once over white, works out one picture with
 * transparency from the pair, and scales that picture to each size in IconSizes. The folder and
 * the renderer come first, since the rest needs both. Each failure prints a reason and returns 1,
 * and icons already written by then stay in the folder.
 */
#include "app/IconRunner.h"

#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/IconScene.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/BackgroundMatte.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace IconRunner {

int Run(const std::string& dir, const PlatformBackends& backends) {
    std::error_code madeError;
    std::filesystem::create_directories(dir, madeError);
    if (madeError) {
        std::fprintf(stderr, "plinkwell: cannot make the folder %s: %s\n", dir.c_str(),
                     madeError.message().c_str());
        return 1;
    }
    Renderer renderer;
    std::string error;
    if (backends.glLoader == nullptr ||
        !renderer.Initialize(backends.glLoader, backends.assetDir, error)) {
        std::fprintf(stderr, "plinkwell: cannot start the renderer: %s\n",
                     error.empty() ? "nothing to draw with" : error.c_str());
        return 1;
    }
    const int width = backends.drawableWidth;
    const int height = backends.drawableHeight;
    // The picture is a square of the drawable's shorter side: 540 by 960 gives 540 by 540. The
    // screen is set to the same square before the scene is built.
    const int size = std::min(width, height);
    Screen::width = size;
    Screen::height = size;

    // The engine's frame advances the music: a silent manager, as nothing here plays.
    AudioManager silence;
    AudioManager::SetCurrent(&silence);
    // Declared after the silent manager, so it is destroyed before it.
    Engine engine;
    engine.LoadScene(IconScene::Build);
    // A step of zero seconds takes the scene through one frame without any time passing.
    engine.Step(0.0f);
    Camera* camera = Camera::GetMain();
    if (camera == nullptr) {
        std::fprintf(stderr, "plinkwell: the icon scene has no camera\n");
        return 1;
    }
    // The same view over black and over white tells the droplet from the empty background.
    std::vector<std::uint8_t> overBackground[2];
    // Pass 0 has shade 0 (black) and pass 1 shade 1 (white), the order in which Combine is given
    // them. The engine is not stepped in between, so the scene stands still and only the
    // background differs.
    for (int i = 0; i < 2; ++i) {
        const float shade = static_cast<float>(i);
        camera->backgroundColor = {shade, shade, shade, 1.0f};
        RenderSettings::skyTopColor = glm::vec3(shade);
        Renderer::Frame frame;
        frame.drawableWidth = width;
        frame.drawableHeight = height;
        frame.viewportWidth = size;
        frame.viewportHeight = size;
        renderer.RenderFrame(engine.GetScene(), VectorDrawList(), frame);
        if (!renderer.ReadPixels(0, 0, size, size, overBackground[i])) {
            std::fprintf(stderr, "plinkwell: cannot read the icon's picture back\n");
            return 1;
        }
    }
    std::vector<std::uint8_t> icon;
    BackgroundMatte::Combine(overBackground[0], overBackground[1], icon);
    for (const int side : IconSizes) {
        // Four bytes a pixel: side 16 takes 1024 bytes.
        std::vector<std::uint8_t> scaled(static_cast<std::size_t>(side) * side * 4);
        // A stride of 0 means tightly packed rows. The 4 is the channel count and the 3 the index
        // of alpha, which lets the resize weight colours by alpha, so clear pixels do not tint the
        // edges. A return of 0 is a failure.
        if (stbir_resize_uint8_srgb(icon.data(), size, size, 0, scaled.data(), side, side, 0, 4, 3,
                                    0) == 0) {
            std::fprintf(stderr, "plinkwell: cannot scale the icon to %d pixels\n", side);
            return 1;
        }
        std::string name = "plinkwell-";
        name += std::to_string(side);
        name += ".png";
        const std::string path = (std::filesystem::path(dir) / name).string();
        // The last argument is the length of a row in bytes, 64 for side 16.
        if (stbi_write_png(path.c_str(), side, side, 4, scaled.data(), side * 4) == 0) {
            std::fprintf(stderr, "plinkwell: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace IconRunner
