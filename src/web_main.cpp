// The game in a web page: the canvas and its WebGL2 context, the page's input, sound, vibration
// and visibility handed to one game session, whose Frame runs once per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "numbers/ShortScale.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/host/EventQueue.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebHapticsBackend.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebNotificationBackend.h"
#include "platform/web/WebPresence.h"
#include "platform/web/WebSaveSync.h"

namespace {

constexpr const char* CanvasSelector = "#canvas";
// Where the page keeps the game's files: the fonts come with the download, the save lives on the
// browser's own storage.
constexpr const char* AssetDir = "/assets";
constexpr const char* SaveDir = "/save";
constexpr double MaxFrameSeconds = 0.1;
constexpr long SafeAreaCheckFrames = 30;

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
    EventQueue* events = nullptr;  // owned by the session
    std::unique_ptr<WebSaveSync> saveSync;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WebInput> input;
    std::unique_ptr<WebPresence> presence;
    double lastSeconds = 0.0;
    bool isSizeChanged = false;
    long framesSinceRefresh = 0;
    bool hasDrawn = false;
    bool wasContextLost = false;
    int rendererStarts = 0;
    std::string text;  // what the last read-only call handed the page
};

WebGame* game = nullptr;

void RunFrame(WebGame& web, double elapsed) {
    // Resizes and turns are told; a change of the safe areas alone is not, so it is looked for
    // now and then.
    if (web.isSizeChanged || ++web.framesSinceRefresh >= SafeAreaCheckFrames) {
        web.isSizeChanged = false;
        web.framesSinceRefresh = 0;
        if (web.canvas.Refresh()) {
            web.events->Push(PlatformEvent::Resize(
                web.canvas.DrawableWidth(), web.canvas.DrawableHeight(), web.canvas.SafeArea()));
        }
    }
    // Nothing is drawn while the context is away; the game plays on.
    if (web.canvas.IsContextLost() != web.wasContextLost) {
        web.wasContextLost = web.canvas.IsContextLost();
        web.session->SetDrawing(!web.wasContextLost);
    }
    if (web.canvas.TakeRestored()) {
        std::string error;
        if (web.session->RestartRenderer(error)) {
            ++web.rendererStarts;
        } else {
            std::fprintf(stderr, "plinkwell: cannot restart the renderer: %s\n", error.c_str());
        }
    }
    const GameSession::FrameResult result =
        web.session->Frame(static_cast<float>(std::clamp(elapsed, 0.0, MaxFrameSeconds)));
    if (result == GameSession::FrameResult::Ran && !web.hasDrawn && web.session->CanDraw()) {
        web.hasDrawn = true;
        plinkwell_page_ready();
    }
}

void OnAnimationFrame(void* arg) {
    WebGame& web = *static_cast<WebGame*>(arg);
    const double now = web.session->Clock().Seconds();
    const double elapsed = now - web.lastSeconds;
    web.lastSeconds = now;
    RunFrame(web, elapsed);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* arg) {
    static_cast<WebGame*>(arg)->isSizeChanged = true;
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* arg) {
    static_cast<WebGame*>(arg)->isSizeChanged = true;
    return EM_FALSE;
}

PlatformBackends MakeBackends(WebGame& web) {
    PlatformBackends backends;
    backends.glLoader = &WebCanvas::LoadGl;
    backends.drawableWidth = web.canvas.DrawableWidth();
    backends.drawableHeight = web.canvas.DrawableHeight();
    backends.safeInsets = web.canvas.SafeArea();
    backends.assetDir = AssetDir;
    auto events = std::make_unique<EventQueue>();
    web.events = events.get();
    backends.events = std::move(events);
    backends.audio = std::make_unique<WebAudioBackend>();
    backends.rumble = std::make_unique<WebHapticsBackend>();
    backends.notifications = std::make_unique<WebNotificationBackend>();
    backends.clock = std::make_unique<WebClock>();
    backends.saveDir = SaveDir;
    return backends;
}

}  // namespace

extern "C" {

// The game's state as the script runner's dump prints it: one JSON line, read-only.
EMSCRIPTEN_KEEPALIVE const char* plinkwell_dump() {
    if (game == nullptr || !game->session) {
        return "null";
    }
    game->text = ScriptRunner::Dump(*game->session);
    return game->text.c_str();
}

// How the page is drawn: the canvas, the game's view inside it (drawable pixels, from the bottom
// left), the safe areas and how often the renderer has started (more than once after a lost
// context).
EMSCRIPTEN_KEEPALIVE const char* plinkwell_view() {
    if (game == nullptr || !game->session) {
        return "null";
    }
    const WebCanvas& canvas = game->canvas;
    const ViewLayout& layout = game->session->Layout();
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "{\"drawableWidth\":%d,\"drawableHeight\":%d,\"viewX\":%d,\"viewY\":%d,"
        "\"viewWidth\":%d,\"viewHeight\":%d,\"safeTop\":%g,\"safeRight\":%g,"
        "\"safeBottom\":%g,\"safeLeft\":%g,\"isContextLost\":%s,\"rendererStarts\":%d,"
        "\"ownsSave\":%s,\"savesWritten\":%d,\"isSaveWriting\":%s}",
        canvas.DrawableWidth(), canvas.DrawableHeight(), layout.x, layout.y, layout.width,
        layout.height, static_cast<double>(canvas.SafeArea().top),
        static_cast<double>(canvas.SafeArea().right), static_cast<double>(canvas.SafeArea().bottom),
        static_cast<double>(canvas.SafeArea().left), canvas.IsContextLost() ? "true" : "false",
        game->rendererStarts, game->saveSync->OwnsSave() ? "true" : "false",
        game->saveSync->Written(), game->saveSync->IsWriting() ? "true" : "false");
    game->text = buffer;
    return game->text.c_str();
}

// Where the shown widget of that name ("Speed.upgradeButton") is on the page, in CSS pixels from
// the canvas's top left, as {"x","y","width","height"}; null when none is shown.
EMSCRIPTEN_KEEPALIVE const char* plinkwell_widget_rect(const char* name) {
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
    const ViewLayout& layout = game->session->Layout();
    const double toCss = game->canvas.CssPerDrawablePixel();
    const double left = (layout.x + screen.x) * toCss;
    const double top = (layout.drawableHeight - layout.y - (screen.y + screen.height)) * toCss;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}",
                  left, top, screen.width * toCss, screen.height * toCss);
    game->text = buffer;
    return game->text.c_str();
}
}

namespace {

// The save's folder is loaded: the game starts.
void Start(std::unique_ptr<WebSaveSync> saveSync) {
    WebGame& web = *game;
    web.saveSync = std::move(saveSync);
    CommandLine options;
    Random::Seed(options.seed.value_or(1));
    try {
        web.session = std::make_unique<GameSession>(options, MakeBackends(web));
    } catch (const std::exception& failure) {
        plinkwell_page_fail(failure.what());
        return;
    }
    ++web.rendererStarts;
    web.saveSync->Watch(web.session->GetSaveStore());
    web.input = std::make_unique<WebInput>(CanvasSelector, web.canvas, *web.events);
    web.presence = std::make_unique<WebPresence>(*web.events, [&web] { RunFrame(web, 0.0); });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &web, EM_FALSE, &OnResize);
    emscripten_set_orientationchange_callback(&web, EM_FALSE, &OnOrientation);
    web.lastSeconds = web.session->Clock().Seconds();
    emscripten_set_main_loop_arg(&OnAnimationFrame, &web, 0, 0);
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    ShortScale::UseCurrentLocale();
    game = new WebGame();
    std::string error;
    if (!game->canvas.CreateContext(error)) {
        plinkwell_page_fail(error.c_str());
        return 1;
    }
    // The page lives on after main returns; the game starts once its save is read.
    WebSaveSync::Open(SaveDir, &Start);
    return 0;
}
