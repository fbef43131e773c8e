// The game in a web page: the canvas and its WebGL2 context, the page's input, sound, vibration
// and visibility joined to one game session, stepped and drawn once per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "content/PlinkwellClips.h"
#include "numbers/ShortScale.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WindowPresence.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebHapticsBackend.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPresence.h"

namespace {

constexpr const char* CanvasSelector = "#canvas";
// Where the page keeps the game's files: the fonts come with the download, the save lives on the
// browser's own storage.
constexpr const char* AssetDir = "/assets";
constexpr const char* SaveDir = "/save";
constexpr float MaxFrameSeconds = 0.1f;

// The page shows the message in place of the game.
EM_JS(void, plinkwell_page_fail, (const char* message), {
    if (Module.plinkwellFail) {
        Module.plinkwellFail(UTF8ToString(message));
    }
});

// The first frame is drawn: the page takes the loading bar away.
EM_JS(void, plinkwell_page_ready, (), {
    if (Module.plinkwellReady) {
        Module.plinkwellReady();
    }
});

struct WebGame {
    WebCanvas canvas{CanvasSelector};
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowPresence> presence;
    std::unique_ptr<WebPresence> pagePresence;
    std::unique_ptr<WebInput> input;
    double lastMilliseconds = 0.0;
    bool isSizeChanged = true;
    bool hasDrawn = false;
    int rendererBuilds = 0;
    std::string dump;
};

WebGame* game = nullptr;

bool BuildRenderer(WebGame& web, std::string& error) {
    // The old renderer's GL names died with the lost context: freeing them is harmless.
    web.renderer = std::make_unique<Renderer>();
    if (!web.renderer->Initialize(&WebCanvas::LoadGl, AssetDir, error)) {
        web.renderer.reset();
        return false;
    }
    ++web.rendererBuilds;
    return true;
}

void Render(WebGame& web) {
    Engine& engine = web.session->GetEngine();
    std::vector<UiDrawItem> items;
    UiSystem::Get().CollectDrawList(engine.GetScene(), items);
    VectorDrawList overlay;
    UiPainter::AppendUi(items, overlay);
    Renderer::Frame frame;
    frame.drawableWidth = web.canvas.DrawableWidth();
    frame.drawableHeight = web.canvas.DrawableHeight();
    frame.viewportX = web.canvas.ViewX();
    frame.viewportY = web.canvas.ViewY();
    frame.viewportWidth = web.canvas.ViewWidth();
    frame.viewportHeight = web.canvas.ViewHeight();
    frame.time = static_cast<float>(Time::unscaledTime);
    web.renderer->RenderFrame(engine.GetScene(), overlay, frame);
}

void Frame(void* arg) {
    WebGame& web = *static_cast<WebGame*>(arg);
    const double now = emscripten_get_now();
    const float elapsed = static_cast<float>((now - web.lastMilliseconds) / 1000.0);
    web.lastMilliseconds = now;
    if (web.isSizeChanged) {
        web.isSizeChanged = false;
        web.canvas.Refresh();
        Screen::width = web.canvas.ViewWidth();
        Screen::height = web.canvas.ViewHeight();
    }
    if (web.presence->IsAway()) {
        // Nothing steps while away: the time is paid once, on return, as offline earnings.
        return;
    }
    web.session->Step(std::clamp(elapsed, 0.0f, MaxFrameSeconds));
    if (web.canvas.TakeRestored()) {
        std::string error;
        if (!BuildRenderer(web, error)) {
            std::fprintf(stderr, "plinkwell: cannot restart the renderer: %s\n", error.c_str());
        }
    }
    if (web.canvas.IsContextLost() || !web.renderer) {
        return;
    }
    Render(web);
    if (!web.hasDrawn) {
        web.hasDrawn = true;
        plinkwell_page_ready();
    }
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* arg) {
    static_cast<WebGame*>(arg)->isSizeChanged = true;
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* arg) {
    static_cast<WebGame*>(arg)->isSizeChanged = true;
    return EM_FALSE;
}

}  // namespace

extern "C" {

// The game's state as the script runner's dump prints it: one JSON line, read-only.
EMSCRIPTEN_KEEPALIVE const char* plinkwell_dump() {
    if (game == nullptr || !game->session) {
        return "null";
    }
    game->dump = ScriptRunner::Dump(*game->session);
    return game->dump.c_str();
}

// How the page is drawn: its sizes and the renderer's rebuilds after a lost context.
EMSCRIPTEN_KEEPALIVE const char* plinkwell_view() {
    static std::string text;
    if (game == nullptr) {
        return "null";
    }
    const WebCanvas& canvas = game->canvas;
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "{\"drawableWidth\":%d,\"drawableHeight\":%d,\"viewX\":%d,\"viewY\":%d,"
                  "\"viewWidth\":%d,\"viewHeight\":%d,\"safeTop\":%g,\"safeBottom\":%g,"
                  "\"isContextLost\":%s,\"rendererBuilds\":%d}",
                  canvas.DrawableWidth(), canvas.DrawableHeight(), canvas.ViewX(), canvas.ViewY(),
                  canvas.ViewWidth(), canvas.ViewHeight(),
                  static_cast<double>(canvas.SafeArea().top),
                  static_cast<double>(canvas.SafeArea().bottom),
                  canvas.IsContextLost() ? "true" : "false", game->rendererBuilds);
    text = buffer;
    return text.c_str();
}
// Where the shown widget of that name ("Speed.upgradeButton") is on the page, in CSS pixels from
// the canvas's top left, as {"x","y","width","height"}; null when none is shown.
EMSCRIPTEN_KEEPALIVE const char* plinkwell_widget_rect(const char* name) {
    static std::string text;
    if (game == nullptr || !game->session || name == nullptr) {
        return "null";
    }
    GameObject* widget =
        UiSystem::Get().FindShownWidget(game->session->GetEngine().GetScene(), name);
    const RectTransform* rect = widget != nullptr ? widget->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        return "null";
    }
    const Rect screen = rect->GetScreenRect();
    const WebCanvas& canvas = game->canvas;
    const double toCss = canvas.CssPerDrawablePixel();
    const double left = (canvas.ViewX() + screen.x) * toCss;
    const double top =
        (canvas.DrawableHeight() - canvas.ViewY() - (screen.y + screen.height)) * toCss;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}",
                  left, top, screen.width * toCss, screen.height * toCss);
    text = buffer;
    return text.c_str();
}
}

int main() {
    std::setlocale(LC_ALL, "");
    ShortScale::UseCurrentLocale();
    Random::Seed(1);
    game = new WebGame();
    WebGame& web = *game;
    std::string error;
    if (!web.canvas.CreateContext(error)) {
        plinkwell_page_fail(error.c_str());
        return 1;
    }
    if (!BuildRenderer(web, error)) {
        plinkwell_page_fail(("cannot start the renderer: " + error).c_str());
        return 1;
    }
    Screen::width = web.canvas.ViewWidth();
    Screen::height = web.canvas.ViewHeight();
    Haptics::SetBackend(std::make_unique<WebHapticsBackend>());
    PlinkwellClips::Register();
    CommandLine options;
    options.dataDir = SaveDir;
    web.session = std::make_unique<GameSession>(options);
    AudioManager::Get().SetBackend(std::make_unique<WebAudioBackend>());
    web.presence = std::make_unique<WindowPresence>(web.session->GetEngine());
    web.pagePresence = std::make_unique<WebPresence>(*web.presence);
    web.input = std::make_unique<WebInput>(CanvasSelector, web.canvas);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &web, EM_FALSE, &OnResize);
    emscripten_set_orientationchange_callback(&web, EM_FALSE, &OnOrientation);
    web.lastMilliseconds = emscripten_get_now();
    emscripten_set_main_loop_arg(&Frame, &web, 0, 1);
    return 0;
}
