/*
 * Plays the game in an SDL window with an OpenGL context, saves a screenshot of it after a fixed
 * number of steps, or draws the program's icon as PNG files. Run and RenderIcon both find the
 * assets first, then start SDL, the window and the renderer, and a failure on the way prints a
 * reason and returns 1. In play, each pass drains the SDL events into Input or the debug controls,
 * steps the session, draws and swaps. Layout ties these together: it places the view in the
 * drawable, publishes its size through Screen and turns pointer positions into game pixels, so it
 * must be updated when the window's size changes.
 */
#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "content/DemoScene.h"
#include "content/GrassTestScene.h"
#include "content/IconScene.h"
#include "content/PlinkwellClips.h"
#include "platform/assets/AssetLocator.h"
#include "platform/audio/AudioManager.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/desktop/SdlRumbleBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WindowPresence.h"
#include "platform/haptics/Haptics.h"
#include "platform/json/JsonWriter.h"
#include "platform/render/BackgroundMatte.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace DesktopApp {

namespace {

constexpr int DefaultWidth = 540;
constexpr int DefaultHeight = 960;
constexpr float MaxFrameSeconds = 0.1f;
// Touch ids start here, which keeps them apart from 0, the mouse's finger, and from -1, which
// means no finger holds a debug control.
constexpr int FingerIdOffset = 1000;
// Steps taken before a screenshot when the options give no frame count.
constexpr long DefaultScreenshotFrames = 120;

// In window points. On a high-density display the drawable can be larger, so RenderIcon asks for
// its real size.
constexpr int IconRenderSize = 512;

// The assets come from the override, then from beside the program (installed, moved or in a
// build tree), then from where the game was installed; never from the source tree.
std::optional<std::string> FindAssetDirectory() {
    const char* overrideDir = std::getenv("PLINKWELL_ASSET_DIR");
    std::string programDir;
    // SDL hands over a string that the caller must free with SDL_free, or null when it cannot
    // tell. In that case programDir stays empty.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    std::string error;
    // An unset override goes in as an empty string, since Candidates is given text and not a null
    // pointer.
    std::optional<std::string> dir = AssetLocator::Find(
        AssetLocator::Candidates(overrideDir != nullptr ? overrideDir : "", programDir,
                                 PLINKWELL_ASSETS_FROM_PROGRAM, PLINKWELL_INSTALLED_ASSET_DIR),
        error);
    if (!dir) {
        std::fprintf(stderr, "plinkwell: %s\n", error.c_str());
    } else if (std::getenv("PLINKWELL_VERBOSE") != nullptr) {
        std::fprintf(stderr, "plinkwell: assets from %s\n", dir->c_str());
    }
    return dir;
}

// The game's portrait view inside the drawable, kept at 9:16 with bars on the long sides.
struct Layout {
    // The drawable is counted in pixels and the window in points, and on a high-density display
    // the two differ. The view's x, y, width and height are in drawable pixels.
    int drawableWidth = DefaultWidth;
    int drawableHeight = DefaultHeight;
    int windowWidth = DefaultWidth;
    int windowHeight = DefaultHeight;
    int x = 0, y = 0, width = DefaultWidth, height = DefaultHeight;

    // Reads both sizes again, fits the view and publishes it to Screen. Between calls, pointer
    // positions are converted with the sizes from the last one.
    void Update(SDL_Window* window) {
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        // A size of zero would make the ratio below divide by zero.
        drawableWidth = std::max(drawableWidth, 1);
        drawableHeight = std::max(drawableHeight, 1);
        const double target = 9.0 / 16.0;
        // Wider than 9:16, so the height is filled and the bars stand left and right. A 1920x1080
        // drawable gives a view of 608x1080 (607.5 rounded up) with x = 656.
        if (static_cast<double>(drawableWidth) / drawableHeight > target) {
            height = drawableHeight;
            width = std::max(1, static_cast<int>(drawableHeight * target + 0.5));
        } else {
            // Narrower than 9:16 or just that, so the width is filled and the bars lie above and
            // below. A 600x1200 drawable gives a view of 600x1067 with y = 66.
            width = drawableWidth;
            height = std::max(1, static_cast<int>(drawableWidth / target + 0.5));
        }
        x = (drawableWidth - width) / 2;
        y = (drawableHeight - height) / 2;
        Screen::width = width;
        Screen::height = height;
    }
    // Window points (top left origin) to game pixels (bottom left origin of the view).
    glm::vec2 FromWindow(float wx, float wy) const {
        // Scales points to pixels first. With a 540x960 window on a 1080x1920 drawable, the point
        // (270, 240) becomes pixel (540, 480), and FromDrawable turns that into (540, 1440).
        const float sx =
            static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
        const float sy =
            static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
        return FromDrawable(wx * sx, wy * sy);
    }
    // Takes pixels from the drawable's top left, flips y and removes the bars' offset. The result
    // is not clamped: a point on a bar comes out below zero or past the view's size.
    glm::vec2 FromDrawable(float px, float py) const {
        return {px - static_cast<float>(x),
                static_cast<float>(drawableHeight) - py - static_cast<float>(y)};
    }
    // Debug controls count from the top left of the view.
    glm::vec2 ToTopLeft(glm::vec2 game) const {
        // Only y flips, as x already counts from the view's left edge.
        return {game.x, static_cast<float>(height) - game.y};
    }
};

// Owns the window and its context, and shuts SDL down. The context goes before its window, and
// both go before SDL_Quit. Whatever needs OpenGL or SDL to free itself must be declared after this
// object, so that it is destroyed first.
struct SdlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlContext() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

// Opens the window with an OpenGL 3.3 core context; on failure says why and returns false.
bool OpenWindow(SdlContext& sdl, int width, int height, bool isHidden) {
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // A hidden window still gets a context, which lets screenshots and icons be drawn with nothing
    // appearing on the desktop.
    flags |= isHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    sdl.window = SDL_CreateWindow("Plinkwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (sdl.window == nullptr) {
        std::fprintf(stderr, "plinkwell: cannot open a window with OpenGL: %s\n", SDL_GetError());
        return false;
    }
    // Creating the context also makes it current on this thread, which the renderer's start relies
    // on. If it fails, the window stays in `sdl`, whose destructor closes it.
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (sdl.context == nullptr) {
        std::fprintf(stderr, "plinkwell: cannot create an OpenGL 3.3 core context: %s\n",
                     SDL_GetError());
        return false;
    }
    return true;
}

// Gives SDL's lookup the plain signature that Renderer::Initialize is passed. It needs a current
// context, so OpenWindow has to come first.
void* LoadGl(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Expects tightly packed RGBA: four bytes a pixel and width * 4 bytes a row, with the first row at
// the top of the picture. stb returns 0 when it fails, and only then is `error` set.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// PLINKWELL_SHOW_CLIP=NAME[@SECONDS] shows a clip's picture over the whole view, to look at it.
int MakeClipPreview() {
    const char* request = std::getenv("PLINKWELL_SHOW_CLIP");
    if (request == nullptr) {
        return -1;
    }
    std::string name = request;
    float at = 1.0f;
    const std::size_t split = name.find('@');
    if (split != std::string::npos) {
        double parsed = 1.0;
        at = JsonWriter::ParseNumber(name.substr(split + 1), parsed) ? static_cast<float>(parsed)
                                                                     : 1.0f;
        // Cuts the time off only after it has been read from the same string.
        name.resize(split);
    }
    return RenderTexture::CreateStill(DefaultWidth, DefaultHeight, name, at);
}

// Builds one overlay and draws it with the scene. Order matters in the overlay: the game's
// interface goes in first, then the debug controls, then the clip preview, so that the preview
// covers the rest.
void Render(Renderer& renderer, GameSession& session, const Layout& layout, int previewId) {
    Engine& engine = session.GetEngine();
    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawList(engine.GetScene(), items);
    VectorDrawList overlay;
    UiPainter::AppendUi(items, overlay);
    if (engine.GetDebugGui().IsVisible()) {
        UiPainter::AppendDebugGui(engine.GetDebugGui(), static_cast<float>(layout.height), overlay);
    }
    if (previewId >= 0) {
        // The picture is centred at half the view's size and given all of it, so it is stretched
        // to fill the view.
        const glm::vec2 size{static_cast<float>(layout.width), static_cast<float>(layout.height)};
        overlay.Image(previewId, size * 0.5f, size);
    }
    Renderer::Frame frame;
    frame.drawableWidth = layout.drawableWidth;
    frame.drawableHeight = layout.drawableHeight;
    frame.viewportX = layout.x;
    frame.viewportY = layout.y;
    frame.viewportWidth = layout.width;
    frame.viewportHeight = layout.height;
    // Unscaled time, so what the renderer animates does not depend on the game's time scale.
    frame.time = static_cast<float>(Time::unscaledTime);
    renderer.RenderFrame(engine.GetScene(), overlay, frame);
}

// Presses each name in a comma-separated list, in order, and reports those that are not shown
// without stopping.
void PressWidgets(Engine& engine, const std::string& names) {
    std::size_t begin = 0;
    while (begin <= names.size()) {
        // With no further comma, find returns npos and the minimum makes the name end with the
        // string. "a,,b" gives "a", an empty name that is skipped, and "b"; then begin is 5, past
        // the size of 4, and the loop ends.
        const std::size_t end = std::min(names.find(',', begin), names.size());
        const std::string name = names.substr(begin, end - begin);
        if (!name.empty() && !UiSystem::Get().PressWidget(engine.GetScene(), name)) {
            std::fprintf(stderr, "plinkwell: no widget \"%s\" is shown to press\n", name.c_str());
        }
        begin = end + 1;
    }
}

// Returns the tap in game pixels, or nothing when the request is absent or lacks two numbers.
// `lead` is also an input: "270,480" leaves the caller's value in place, while "270,480@20" sets
// it to 20.
std::optional<glm::vec2> ScreenshotTap(const Layout& layout, long& lead) {
    const char* request = std::getenv("PLINKWELL_SCREENSHOT_TAP");
    float x = 0.0f;
    float y = 0.0f;
    if (request == nullptr || std::sscanf(request, "%f,%f@%ld", &x, &y, &lead) < 2) {
        return std::nullopt;
    }
    // At least 1, so that the tap lands on a step that is still taken before the picture.
    lead = std::max(lead, 1L);
    return layout.FromWindow(x, y);
}

// The demo stage stands in for the play scene when PLINKWELL_SCENE=demo; "grass" and
// "grass-bare" show the grass test patch with and without its actor.
void MaybeLoadDemo(GameSession& session) {
    const char* scene = std::getenv("PLINKWELL_SCENE");
    const std::string name = scene != nullptr ? scene : "";
    if (name == "demo") {
        // The templates go into the pool before the scene that is built by DemoScene is loaded.
        // Any scene name not listed here leaves the session's own scene alone.
        DemoScene::RegisterTemplates(session.GetEngine().GetPool());
        session.GetEngine().LoadScene(DemoScene::Build);
    } else if (name == "grass" || name == "grass-bare") {
        // Captured by value below, so the builder does not depend on this function's locals if it
        // runs later.
        const bool hasActor = name == "grass";
        session.GetEngine().LoadScene(
            [hasActor](Scene& built) { GrassTestScene::Build(built, hasActor); });
    }
}

}  // namespace

// Returns 0 after a normal run, and 1 when the setup or the screenshot fails. The locals are
// declared in the order they depend on each other, as C++ destroys them in reverse: the renderer
// goes while the context in `sdl` is still alive.
int Run(const CommandLine& options) {
    // Without its font the game would draw an empty interface: stop before opening a window.
    const std::optional<std::string> assetDir = FindAssetDirectory();
    if (!assetDir) {
        return 1;
    }
    const bool isScreenshot = options.screenshotPath.has_value();
    // Set before SDL_Init. The mouse must not also arrive as a finger, or one click would press
    // twice. Touches may arrive as mouse events too, but those carry SDL_TOUCH_MOUSEID and the
    // event loop skips them.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plinkwell: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    // Made only once SDL has started, since its destructor calls SDL_Quit. Every return after this
    // line cleans up through it.
    SdlContext sdl;
    // Controllers are a bonus: no rumble when the subsystem is missing.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (!OpenWindow(sdl, DefaultWidth, DefaultHeight, isScreenshot)) {
        return 1;
    }
    // The smallest window is itself 9:16.
    SDL_SetWindowMinimumSize(sdl.window, 180, 320);
    // A screenshot run does not wait for the display, while play asks for vsync.
    SDL_GL_SetSwapInterval(isScreenshot ? 0 : 1);
    Renderer renderer;
    std::string error;
    if (!renderer.Initialize(&LoadGl, *assetDir, error)) {
        std::fprintf(stderr, "plinkwell: cannot start the renderer: %s\n", error.c_str());
        return 1;
    }
    if (std::getenv("PLINKWELL_VERBOSE") != nullptr) {
        std::fprintf(stderr, "plinkwell: %s\n", renderer.Describe().c_str());
    }

    Layout layout;
    // Comes before the session is made, so Screen already holds the view's size when the first
    // scene is built.
    layout.Update(sdl.window);
    auto rumble = std::make_unique<SdlRumbleBackend>();
    // Haptics takes the backend over, but the event loop still has to call Refresh on it. This
    // pointer is good until SetBackend(nullptr) near the end of Run.
    SdlRumbleBackend* rumbleRef = rumble.get();
    Haptics::SetBackend(std::move(rumble));

    // The clips are registered before the preview, which asks for one by name.
    PlinkwellClips::Register();
    const int previewId = MakeClipPreview();
    int exitCode = 0;
    {
        // The block around the session ends its life before the haptics backend, the renderer and
        // the window go.
        GameSession session(options);
        MaybeLoadDemo(session);
        Engine& engine = session.GetEngine();
        // The sound device joins the session's audio manager; screenshots stay silent.
        if (!isScreenshot) {
            AudioManager::Get().SetBackend(std::make_unique<SdlAudioBackend>());
        }
        // --debug-controls (or PLINKWELL_DEBUG_GUI=1) starts with the debug controls shown; F3
        // toggles them.
        const char* debugEnv = std::getenv("PLINKWELL_DEBUG_GUI");
        // Only the first character of the variable is looked at, and it must be '1'.
        if (options.isDebugControls || (debugEnv != nullptr && *debugEnv == '1')) {
            engine.GetDebugGui().SetVisible(true);
        }
        DebugGui& debugGui = engine.GetDebugGui();
        // A press that lands on a debug control is the control's, not the game's.
        int debugFinger = -1;

        if (isScreenshot) {
            // Fixed steps, as headless runs take, so the picture is the same every time.
            const long frames = std::max(1L, options.frames.value_or(DefaultScreenshotFrames));
            // PLINKWELL_SCREENSHOT_PRESS="a,b" presses those widgets after the first frame, so a
            // screenshot can show an open panel.
            const char* press = std::getenv("PLINKWELL_SCREENSHOT_PRESS");
            // "a,b@N" presses them after frame N instead of the first.
            std::string pressNames = press != nullptr ? press : "";
            long pressFrame = 0;
            if (const std::size_t at = pressNames.rfind('@'); at != std::string::npos) {
                // Read before the resize cuts the number off. "shop,buy@10" presses both after
                // step 10, counting from 0. Text that is not a number gives 0, the first step, and
                // a number at or past the step count means no press at all.
                pressFrame = std::max(0L, std::strtol(pressNames.c_str() + at + 1, nullptr, 10));
                pressNames.resize(at);
            }
            // PLINKWELL_SCREENSHOT_TAP="X,Y[@N]" taps the scene at that window point (from the top
            // left) N frames (8 unless given) before the picture, to show what a tap answers with.
            long tapLead = 8;
            const std::optional<glm::vec2> tap = ScreenshotTap(layout, tapLead);
            // With 120 steps and a lead of 8, the finger goes down before step 112 and up before
            // step 113, so steps 112 to 119 show the answer. A lead longer than the run starts the
            // tap at step 0. With a lead of 1 the run ends first, and the picture shows the finger
            // still down.
            const long tapFrame = std::max(0L, frames - tapLead);
            for (long i = 0; i < frames; ++i) {
                if (tap && i == tapFrame) {
                    Input::PressFinger(0, *tap);
                } else if (tap && i == tapFrame + 1) {
                    Input::ReleaseFinger(0);
                }
                // The finger is set before the step that should see it, whereas widgets are
                // pressed after a step, once the scene has been through at least one.
                session.Step(GameSession::HeadlessStep);
                if (i == pressFrame && press != nullptr) {
                    PressWidgets(engine, pressNames);
                }
                // Only the last step's picture is kept, so the others are drawn just once in 30. A
                // run of 120 draws at 0, 30, 60, 90 and 119.
                if (i + 1 == frames || i % 30 == 0) {
                    Render(renderer, session, layout, previewId);
                }
            }
            std::vector<std::uint8_t> pixels;
            // Read before the swap, because the back buffer's contents are undefined after it.
            // Only the view is read, so the bars are not in the picture. An empty `error` below
            // means that the read failed, not the write.
            if (!renderer.ReadPixels(layout.x, layout.y, layout.width, layout.height, pixels) ||
                !WritePng(*options.screenshotPath, layout.width, layout.height, pixels, error)) {
                std::fprintf(stderr, "plinkwell: cannot save the screenshot: %s\n",
                             error.empty() ? "reading the frame failed" : error.c_str());
                exitCode = 1;
            }
            SDL_GL_SwapWindow(sdl.window);
            session.Quit();
        } else {
            bool isRunning = true;
            // A minimised or hidden window is the player leaving; one left visible plays on.
            WindowPresence presence(engine);
            using Presence = WindowPresence::WindowEvent;
            // Set by a left press seen here. Motion and release count only while it is true, so a
            // button pressed outside the window does nothing on entering it.
            bool isMouseDown = false;
            long frameCount = 0;
            Uint64 last = SDL_GetPerformanceCounter();
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            while (isRunning) {
                SDL_Event event;
                // Empties the whole queue before stepping, so that the step sees all the input
                // that has arrived.
                while (SDL_PollEvent(&event) != 0) {
                    switch (event.type) {
                        case SDL_QUIT:
                            isRunning = false;
                            break;
                        case SDL_WINDOWEVENT:
                            switch (event.window.event) {
                                case SDL_WINDOWEVENT_FOCUS_GAINED:
                                    presence.OnWindowEvent(Presence::FocusGained);
                                    break;
                                case SDL_WINDOWEVENT_FOCUS_LOST:
                                    presence.OnWindowEvent(Presence::FocusLost);
                                    break;
                                case SDL_WINDOWEVENT_MINIMIZED:
                                    presence.OnWindowEvent(Presence::Minimised);
                                    break;
                                case SDL_WINDOWEVENT_HIDDEN:
                                    presence.OnWindowEvent(Presence::Hidden);
                                    break;
                                case SDL_WINDOWEVENT_SHOWN:
                                    presence.OnWindowEvent(Presence::Shown);
                                    break;
                                case SDL_WINDOWEVENT_RESTORED:
                                case SDL_WINDOWEVENT_MAXIMIZED:
                                    presence.OnWindowEvent(Presence::Restored);
                                    // The size may have changed along with the state, so the view
                                    // is fitted again.
                                    layout.Update(sdl.window);
                                    break;
                                case SDL_WINDOWEVENT_SIZE_CHANGED:
                                    layout.Update(sdl.window);
                                    break;
                                default:
                                    break;
                            }
                            break;
                        case SDL_MOUSEBUTTONDOWN:
                            // Touches come in as finger events below, so the mouse events SDL
                            // makes from them are skipped.
                            if (event.button.which != SDL_TOUCH_MOUSEID &&
                                event.button.button == SDL_BUTTON_LEFT) {
                                const glm::vec2 p =
                                    layout.FromWindow(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y));
                                isMouseDown = true;
                                if (debugGui.IsVisible() &&
                                    debugGui.IsOverControl(layout.ToTopLeft(p))) {
                                    // Marks who holds the debug control: 0 for the mouse, a
                                    // touch's own id for a finger, -1 for nobody. Until it is let
                                    // go, that pointer's moves and release go to the controls and
                                    // not to Input.
                                    debugFinger = 0;
                                    debugGui.SetClick(true, layout.ToTopLeft(p));
                                } else {
                                    Input::PressFinger(0, p);
                                }
                            }
                            break;
                        case SDL_MOUSEMOTION:
                            if (event.motion.which != SDL_TOUCH_MOUSEID && isMouseDown) {
                                const glm::vec2 p =
                                    layout.FromWindow(static_cast<float>(event.motion.x),
                                                      static_cast<float>(event.motion.y));
                                // A drag that began on a control stays with it even after leaving
                                // it, and the game sees none of it.
                                if (debugFinger == 0) {
                                    debugGui.SetPointer(true, layout.ToTopLeft(p));
                                } else {
                                    Input::MoveFinger(0, p);
                                }
                            }
                            break;
                        case SDL_MOUSEBUTTONUP:
                            if (event.button.which != SDL_TOUCH_MOUSEID &&
                                event.button.button == SDL_BUTTON_LEFT && isMouseDown) {
                                isMouseDown = false;
                                if (debugFinger == 0) {
                                    debugFinger = -1;
                                    debugGui.SetPointer(false, {});
                                } else {
                                    Input::ReleaseFinger(0);
                                }
                            }
                            break;
                        case SDL_FINGERDOWN:
                        case SDL_FINGERMOTION:
                        case SDL_FINGERUP: {
                            // The mask keeps the low 16 bits of SDL's 64-bit id, so the result
                            // fits an int and lies between 1000 and 66535.
                            const int id =
                                FingerIdOffset + static_cast<int>(event.tfinger.fingerId & 0xFFFF);
                            // SDL gives touches as fractions of the window from 0 to 1, so they
                            // are scaled straight to pixels. On a 540x960 drawable, (0.5, 0.25)
                            // becomes pixel (270, 240) and then game point (270, 720).
                            const glm::vec2 p = layout.FromDrawable(
                                event.tfinger.x * static_cast<float>(layout.drawableWidth),
                                event.tfinger.y * static_cast<float>(layout.drawableHeight));
                            // Only one pointer can hold the debug controls. While one does,
                            // another finger that lands on them goes to the game.
                            if (event.type == SDL_FINGERDOWN && debugFinger < 0 &&
                                debugGui.IsVisible() &&
                                debugGui.IsOverControl(layout.ToTopLeft(p))) {
                                debugFinger = id;
                                debugGui.SetClick(true, layout.ToTopLeft(p));
                            } else if (id == debugFinger) {
                                const bool isHeld = event.type != SDL_FINGERUP;
                                // On lifting, the controls hear of the release at its last
                                // position before the hold is given up.
                                debugGui.SetPointer(isHeld, layout.ToTopLeft(p));
                                if (!isHeld) {
                                    debugFinger = -1;
                                }
                            } else if (event.type == SDL_FINGERDOWN) {
                                Input::PressFinger(id, p);
                            } else if (event.type == SDL_FINGERMOTION) {
                                Input::MoveFinger(id, p);
                            } else {
                                Input::ReleaseFinger(id);
                            }
                            break;
                        }
                        case SDL_KEYDOWN:
                            // SDL repeats key-down events while a key is held. Skipping the
                            // repeats makes one hold one press.
                            if (event.key.repeat != 0) {
                                break;
                            }
                            // Scancodes name the key's place on the board, so Z, X and C stay side
                            // by side on any keyboard layout.
                            switch (event.key.keysym.scancode) {
                                case SDL_SCANCODE_SPACE:
                                    Input::PressKey(KeyCode::Space);
                                    break;
                                case SDL_SCANCODE_Z:
                                    Input::PressKey(KeyCode::Z);
                                    break;
                                case SDL_SCANCODE_X:
                                    Input::PressKey(KeyCode::X);
                                    break;
                                case SDL_SCANCODE_C:
                                    Input::PressKey(KeyCode::C);
                                    break;
                                case SDL_SCANCODE_ESCAPE:
                                    Input::PressKey(KeyCode::Escape);
                                    break;
                                case SDL_SCANCODE_F1:
                                case SDL_SCANCODE_F3:
                                case SDL_SCANCODE_GRAVE:
                                    debugGui.SetVisible(!debugGui.IsVisible());
                                    break;
                                case SDL_SCANCODE_F11: {
                                    // The desktop flag includes the plain fullscreen bit, so this
                                    // is true for either kind of fullscreen.
                                    const bool isFull = (SDL_GetWindowFlags(sdl.window) &
                                                         SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                                    SDL_SetWindowFullscreen(
                                        sdl.window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                                    // Fitted at once, without waiting for the size event.
                                    layout.Update(sdl.window);
                                    break;
                                }
                                default:
                                    break;
                            }
                            break;
                        case SDL_CONTROLLERDEVICEADDED:
                        case SDL_CONTROLLERDEVICEREMOVED:
                            // SDL also sends the added event for controllers that were plugged in
                            // before the start, so this covers them as well.
                            rumbleRef->Refresh();
                            break;
                        default:
                            break;
                    }
                }
                // Leaves before another step or drawing is made for a window that is closing.
                if (!isRunning) {
                    break;
                }
                // Given a null event, the wait leaves what it finds in the queue, so the poll at
                // the top of the next pass handles it. It gives up after 100 ms, which keeps the
                // loop from spinning. These passes are not counted as frames.
                if (presence.IsAway()) {
                    // Nothing steps while away: the time is paid once, on return, as offline
                    // earnings. The first frame back starts the clock afresh.
                    SDL_WaitEventTimeout(nullptr, 100);
                    last = SDL_GetPerformanceCounter();
                    continue;
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                const float elapsed =
                    static_cast<float>(static_cast<double>(now - last) / frequency);
                last = now;
                session.Step(std::min(elapsed, MaxFrameSeconds));
                Render(renderer, session, layout, previewId);
                SDL_GL_SwapWindow(sdl.window);
                ++frameCount;
                // With no frame count in the options, play goes on until the window is closed.
                if (options.frames && frameCount >= *options.frames) {
                    break;
                }
                // Honour a frame-rate request where vsync did not already hold the loop back.
                if (Time::targetFrameRate > 0) {
                    const double wanted = 1.0 / Time::targetFrameRate;
                    // Counted from `now`, so it covers the step, the drawing and any wait for
                    // vsync in the swap.
                    const double spent =
                        static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
                    // Sleeps only when more than 2 ms are left. At a target of 30 frames a second
                    // `wanted` is 33.3 ms, so a frame that took 10 ms sleeps for 23, the fraction
                    // being cut off.
                    if (spent < wanted - 0.002) {
                        SDL_Delay(static_cast<Uint32>((wanted - spent) * 1000.0));
                    }
                }
            }
            // Closing the window is the player leaving: every owner saves.
            session.Quit();
            // The sound backend goes after the session has quit but while SDL and the session
            // still exist.
            AudioManager::Get().SetBackend(nullptr);
        }
    }
    // Drops the rumble backend while SDL is still running, as `sdl` shuts it down on return.
    // rumbleRef must not be used after this.
    Haptics::SetBackend(nullptr);
    return exitCode;
}

// Draws the icon scene once at full size, scales it to each entry of IconSizes and writes
// plinkwell-SIDE.png into `dir`. Returns 0 when all are written and 1 at the first failure,
// leaving the files already written in place.
int RenderIcon(const std::string& dir) {
    const std::optional<std::string> assetDir = FindAssetDirectory();
    if (!assetDir) {
        return 1;
    }
    std::error_code madeError;
    // The error_code form reports failure without throwing, and a folder that already exists is
    // not an error.
    std::filesystem::create_directories(dir, madeError);
    if (madeError) {
        std::fprintf(stderr, "plinkwell: cannot make the folder %s: %s\n", dir.c_str(),
                     madeError.message().c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plinkwell: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SdlContext sdl;
    if (!OpenWindow(sdl, IconRenderSize, IconRenderSize, true)) {
        return 1;
    }
    Renderer renderer;
    std::string error;
    if (!renderer.Initialize(&LoadGl, *assetDir, error)) {
        std::fprintf(stderr, "plinkwell: cannot start the renderer: %s\n", error.c_str());
        return 1;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(sdl.window, &width, &height);
    // The icon is square, so the shorter side of the drawable decides its size.
    const int size = std::min(width, height);
    Screen::width = size;
    Screen::height = size;

    Engine engine;
    engine.LoadScene(IconScene::Build);
    // A step of no time runs the loaded scene once without moving its clock, before the camera is
    // looked up.
    engine.Step(0.0f);
    Camera* camera = Camera::GetMain();
    if (camera == nullptr) {
        std::fprintf(stderr, "plinkwell: the icon scene has no camera\n");
        return 1;
    }
    // The same view over black and over white tells the droplet from the empty background.
    std::vector<std::uint8_t> overBackground[2];
    for (int i = 0; i < 2; ++i) {
        // 0 gives black on the first pass and 1 gives white on the second. A pixel equal in both
        // pictures is opaque, one that goes from 0 to 255 is empty, and a value in between comes
        // from a partly covered edge.
        const float shade = static_cast<float>(i);
        camera->backgroundColor = {shade, shade, shade, 1.0f};
        // The sky colour changes together with the camera's, so both parts of the background have
        // the same shade.
        RenderSettings::skyTopColor = glm::vec3(shade);
        Renderer::Frame frame;
        frame.drawableWidth = width;
        frame.drawableHeight = height;
        frame.viewportWidth = size;
        frame.viewportHeight = size;
        renderer.RenderFrame(engine.GetScene(), VectorDrawList(), frame);
        // Each picture is read before the next pass draws over it.
        if (!renderer.ReadPixels(0, 0, size, size, overBackground[i])) {
            std::fprintf(stderr, "plinkwell: cannot read the icon's picture back\n");
            return 1;
        }
    }
    std::vector<std::uint8_t> icon;
    // The picture over black goes in first and the one over white second, matching the order of
    // the loop.
    BackgroundMatte::Combine(overBackground[0], overBackground[1], icon);
    for (const int side : IconSizes) {
        // Widened before multiplying, so the byte count is worked out in size_t and not in int.
        std::vector<std::uint8_t> scaled(static_cast<std::size_t>(side) * side * 4);
        // The zeros after the sizes mean tightly packed rows. 4 is the number of channels and 3
        // the index of alpha, which lets stb weight colours by their alpha, so that empty pixels
        // do not tint the edges. It returns 0 on failure.
        if (stbir_resize_uint8_srgb(icon.data(), size, size, 0, scaled.data(), side, side, 0, 4, 3,
                                    0) == 0) {
            std::fprintf(stderr, "plinkwell: cannot scale the icon to %d pixels\n", side);
            return 1;
        }
        std::string name = "plinkwell-";
        name += std::to_string(side);
        name += ".png";
        const std::string path = (std::filesystem::path(dir) / name).string();
        if (!WritePng(path, side, side, scaled, error)) {
            std::fprintf(stderr, "plinkwell: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace DesktopApp
