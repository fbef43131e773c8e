// Draws a frame with OpenGL 3.3 core (within what GLES 3.0 also has): the scene's mesh renderers,
// water and particles with soft light and blob shadows, then one post pass that puts the sky
// behind them and applies the camera's grey-scale, blur or edge smoothing, then a 2D overlay
// (interface, debug controls). It reads the scene and never changes
// it. GL functions come through the loader given to Initialize, so this file needs no window
// library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/VectorDrawList.h"

class MeshRenderer;
class Scene;

class Renderer {
public:
    using ProcLoader = void* (*)(const char* name);

    struct Frame {
        int drawableWidth = 0;  // the whole window, in pixels
        int drawableHeight = 0;
        int viewportX = 0;  // the game's view inside it (letterboxed), origin bottom left
        int viewportY = 0;
        int viewportWidth = 0;
        int viewportHeight = 0;
        float time = 0.0f;  // seconds, animates water
    };

    // How edges are smoothed. Auto: multisampling on a graphics card, edge smoothing on a
    // software renderer, where multisampling would multiply the cost of every pixel.
    enum class AntiAliasing { Auto, Off, EdgeSmoothing, Multisample };
    // "auto", "off", "smooth" or "multisample"; false for anything else.
    static bool ParseAntiAliasing(const std::string& name, AntiAliasing& out);

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Where the driver's compiled programs are kept between starts (empty: nowhere, every start
    // compiles). Takes effect at Initialize.
    void SetProgramCacheDirectory(const std::string& directory);
    // Loads the GL functions, checks the version and builds the shaders and the font. On failure
    // returns false with a one-line reason.
    bool Initialize(ProcLoader loader, const std::string& fontDirectory, std::string& error);
    // The GL renderer and version and the anti-aliasing used, for the log.
    std::string Describe() const;
    // Takes effect from the next frame.
    void SetAntiAliasing(AntiAliasing mode);
    // What the asked mode comes to on this driver (never Auto); Off before Initialize.
    AntiAliasing GetAntiAliasing() const;

    // The scene through the main camera, then the overlay in the viewport's pixels (origin bottom
    // left of the viewport).
    void RenderFrame(const Scene& scene, const VectorDrawList& overlay, const Frame& frame);

    // Told just before each group of draws, for measuring what each costs: its pass ("post",
    // "meshes", "held" (the copy of the held layer), "grass", "shadows", "water", "particles",
    // "shapes", "text", "raised") and, for meshes, the renderer of the group's first draw (else
    // nullptr). None by default.
    using DrawWatcher = std::function<void(const char* pass, const MeshRenderer* first)>;
    void SetDrawWatcher(DrawWatcher watcher);

    // The opaque meshes that have stood still for a while are drawn once into a held layer and
    // copied in while nothing they depend on changes (where the scene target is single-sampled).
    // On by default; off, the layer is never kept and the still meshes are drawn anew each frame,
    // first, as they are into the layer: the picture a kept layer must equal.
    void SetHeldLayerEnabled(bool isEnabled);
    // Meshes the last frame took from the held layer (0 when it used none), and the pictures of
    // it drawn so far.
    std::size_t HeldMeshCount() const;
    long HeldLayerRebuilds() const;

    // Reads the back buffer's rectangle as RGBA rows from top to bottom.
    bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
