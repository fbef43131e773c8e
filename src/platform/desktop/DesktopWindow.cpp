/*
 * Brings SDL up step by step and hands its parts to the game session. Open stores each handle in
 * the object as soon as it exists, so any later failure just returns and the destructor takes down
 * what was made. MakeBackends relies on the window and on the context Open left current, and the
 * frame callback and event reader it makes keep the raw window pointer, so the window must outlive
 * them. FindAssetDirectory touches no window.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/assets/AssetLocator.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/desktop/SdlClock.h"
#include "platform/desktop/SdlEvents.h"
#include "platform/desktop/SdlRumbleBackend.h"
#include "platform/notifications/SystemdNotificationBackend.h"

namespace {

void* LoadGl(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(int width, int height, bool isHidden) {
    // A mouse sends no finger events, but a finger does send mouse events too; SdlEvents drops
    // those by their SDL_TOUCH_MOUSEID.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plinkwell: cannot start the video system: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> opened(new DesktopWindow());
    // Controllers are a bonus: no rumble when the subsystem is missing.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= isHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    opened->window = SDL_CreateWindow("Plinkwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
    if (opened->window == nullptr) {
        std::fprintf(stderr, "plinkwell: cannot open a window with OpenGL: %s\n", SDL_GetError());
        return nullptr;
    }
    opened->context = SDL_GL_CreateContext(opened->window);
    if (opened->context == nullptr) {
        std::fprintf(stderr, "plinkwell: cannot create an OpenGL 3.3 core context: %s\n",
                     SDL_GetError());
        return nullptr;
    }
    // Any shape: the interface keeps to the edges and the stage's view fills the rest.
    SDL_SetWindowMinimumSize(opened->window, MinSide, MinSide);
    return opened;
}

// Undoes Open in reverse: the context belongs to the window, and both need the video system that
// SDL_Quit ends. The null tests cover an Open that stopped halfway.
DesktopWindow::~DesktopWindow() {
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

std::optional<std::string> DesktopWindow::FindAssetDirectory() {
    const char* overrideDir = std::getenv("PLINKWELL_ASSET_DIR");
    std::string programDir;
    // The path is copied before SDL's string is freed; with no path from SDL, programDir stays
    // empty.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    std::string error;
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

PlatformBackends DesktopWindow::MakeBackends(const std::string& assetDir,
                                             const std::string& saveDir, bool hasSound,
                                             bool hasVsync) {
    SDL_GL_SetSwapInterval(hasVsync ? 1 : 0);
    PlatformBackends backends;
    backends.glLoader = &LoadGl;
    SDL_GL_GetDrawableSize(window, &backends.drawableWidth, &backends.drawableHeight);
    backends.assetDir = assetDir;
    // The callback captures a copy of the handle, not this object.
    SDL_Window* shown = window;
    backends.present = [shown] { SDL_GL_SwapWindow(shown); };
    auto rumble = std::make_unique<SdlRumbleBackend>();
    // The event reader takes the raw pointer before ownership moves into backends. The move leaves
    // the rumble object where it is, so the pointer holds for as long as backends.rumble does.
    backends.events = std::make_unique<SdlEvents>(window, rumble.get());
    backends.rumble = std::move(rumble);
    if (hasSound) {
        backends.audio = std::make_unique<SdlAudioBackend>();
    } else {
        backends.audio = std::make_unique<RecordingAudioBackend>(0);
    }
    backends.notifications = std::make_unique<SystemdNotificationBackend>();
    backends.clock = std::make_unique<SdlClock>();
    backends.saveDir = saveDir;
    return backends;
}
