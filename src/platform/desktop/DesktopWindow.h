// The desktop window through SDL: the video system, a window with an OpenGL 3.3 core context, and
// the backends the game session takes from it (PlatformBackends): SDL's GL loader, the window's
// events, the SDL sound device, controller rumble, reminders as systemd user timers, SDL's
// performance clock. It knows nothing of the game; main wires the two together.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/PlatformBackends.h"

struct SDL_Window;

class DesktopWindow {
public:
    // Starts the video system and opens the window; on failure says why on stderr and returns
    // nothing. A hidden window serves offscreen pictures.
    static std::unique_ptr<DesktopWindow> Open(int width, int height, bool isHidden);
    // The smallest side the window can be resized to, in points.
    static constexpr int MinSide = 180;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    // The assets come from the override (PLINKWELL_ASSET_DIR), then from beside the program
    // (installed, moved or in a build tree), then from where the game was installed; never from
    // the source tree. With none found, says so on stderr.
    static std::optional<std::string> FindAssetDirectory();

    // This window's backends. Without sound the session gets a silent recorder instead of the
    // sound device (screenshots); vsync holds each shown frame to the display's rate.
    PlatformBackends MakeBackends(const std::string& assetDir, const std::string& saveDir,
                                  bool hasSound, bool hasVsync);

private:
    DesktopWindow() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;
};
