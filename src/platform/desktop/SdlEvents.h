// The desktop window's events as the game's platform events: the left mouse button is pointer 0,
// touches are pointers from 1000, positions in drawable pixels; focus, minimising, hiding and
// resizing; F1, F3 and the grave key toggle the debug controls. F11 switches full screen here,
// and a controller plugged in or out is handed to the rumble backend.
#pragma once

#include "platform/host/EventSource.h"

struct SDL_Window;
class SdlRumbleBackend;

class SdlEvents : public EventSource {
public:
    // The rumble backend must outlive polling (the session owns both).
    SdlEvents(SDL_Window* window, SdlRumbleBackend* rumble) : window(window), rumble(rumble) {}

    void Poll(std::vector<PlatformEvent>& out) override;
    void WaitForEvent(double seconds) override;

private:
    // Window points (top left origin) to drawable pixels.
    glm::vec2 ToDrawable(float windowX, float windowY) const;
    void PushResize(std::vector<PlatformEvent>& out) const;

    SDL_Window* window;
    SdlRumbleBackend* rumble;
    bool isMouseDown = false;
};
