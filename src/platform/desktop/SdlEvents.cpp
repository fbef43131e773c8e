/*
 * Translates SDL's event queue into the game's PlatformEvents. WaitForEvent can idle until
 * something arrives, and Poll then empties the queue, appending to the caller's list in the order
 * SDL reports. Mouse and fingers both come out as pointer events in drawable pixels, told apart by
 * id, and isMouseDown carries a mouse press from one Poll to the next. Controller changes go to
 * the rumble backend and full screen is switched here.
 */
#include "platform/desktop/SdlEvents.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/SdlRumbleBackend.h"

namespace {

// The mouse is pointer 0 and fingers start at 1000, so the two never share an id.
constexpr int FingerIdOffset = 1000;
using Kind = PlatformEvent::Kind;
using Presence = WindowPresence::WindowEvent;

}  // namespace

// Mouse positions come in window points, which are fewer than the drawable's pixels on a
// high-density display. With a window 800 wide and a drawable of 1600, x = 100 becomes 200. The
// lower bound of 1 avoids dividing by a window side of zero.
glm::vec2 SdlEvents::ToDrawable(float windowX, float windowY) const {
    int drawableWidth = 1;
    int drawableHeight = 1;
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    return {
        windowX * static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1)),
        windowY * static_cast<float>(drawableHeight) /
            static_cast<float>(std::max(windowHeight, 1))};
}

// Asks for the drawable's size instead of using the event's numbers, which are in window points.
void SdlEvents::PushResize(std::vector<PlatformEvent>& out) const {
    int width = 1;
    int height = 1;
    SDL_GL_GetDrawableSize(window, &width, &height);
    out.push_back(PlatformEvent::Resize(width, height));
}

void SdlEvents::WaitForEvent(double seconds) {
    // With a null event SDL leaves what arrived in the queue, so the next Poll still sees it. The
    // time is cut to whole milliseconds: 0.25 s waits up to 250, and less than one millisecond
    // doesn't wait.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

// Only appends, so clearing the list is up to the caller.
void SdlEvents::Poll(std::vector<PlatformEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                out.push_back(PlatformEvent::Of(Kind::Quit));
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back(PlatformEvent::WindowChange(Presence::FocusGained));
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.push_back(PlatformEvent::WindowChange(Presence::FocusLost));
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.push_back(PlatformEvent::WindowChange(Presence::Minimised));
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        out.push_back(PlatformEvent::WindowChange(Presence::Hidden));
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        out.push_back(PlatformEvent::WindowChange(Presence::Shown));
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // Maximising counts as a restore, since the window is on show again, and the
                    // size is sent along with it.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        out.push_back(PlatformEvent::WindowChange(Presence::Restored));
                        PushResize(out);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        PushResize(out);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes from a finger are skipped, because the same touch
                // arrives below as a finger event and would otherwise count twice. Only the left
                // button is a pointer.
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    isMouseDown = true;
                    out.push_back(
                        PlatformEvent::Pointer(Kind::PointerDown, 0,
                                               ToDrawable(static_cast<float>(event.button.x),
                                                          static_cast<float>(event.button.y))));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only during a press, so hovering sends nothing.
                if (event.motion.which != SDL_TOUCH_MOUSEID && isMouseDown) {
                    out.push_back(
                        PlatformEvent::Pointer(Kind::PointerMove, 0,
                                               ToDrawable(static_cast<float>(event.motion.x),
                                                          static_cast<float>(event.motion.y))));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is dropped, so each mouse PointerUp follows
                // a PointerDown.
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT && isMouseDown) {
                    isMouseDown = false;
                    out.push_back(
                        PlatformEvent::Pointer(Kind::PointerUp, 0,
                                               ToDrawable(static_cast<float>(event.button.x),
                                                          static_cast<float>(event.button.y))));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 1;
                int height = 1;
                SDL_GL_GetDrawableSize(window, &width, &height);
                // SDL's finger id is wider than an int, so its low 16 bits are kept, giving ids
                // from 1000 to 66535.
                const int id = FingerIdOffset + static_cast<int>(event.tfinger.fingerId & 0xFFFF);
                // Finger positions run from 0 to 1 across the window, so they scale straight to
                // pixels without ToDrawable: 0.5 on a drawable 1600 wide is 800.
                const glm::vec2 point{event.tfinger.x * static_cast<float>(width),
                                      event.tfinger.y * static_cast<float>(height)};
                const Kind kind = event.type == SDL_FINGERDOWN     ? Kind::PointerDown
                                  : event.type == SDL_FINGERMOTION ? Kind::PointerMove
                                                                   : Kind::PointerUp;
                out.push_back(PlatformEvent::Pointer(kind, id, point));
                break;
            }
            case SDL_KEYDOWN:
                // A held key counts as one press; the system's repeats are ignored.
                if (event.key.repeat != 0) {
                    break;
                }
                // Scancodes name a key's place on the keyboard, not its letter, so Z, X and C stay
                // side by side on every layout.
                switch (event.key.keysym.scancode) {
                    case SDL_SCANCODE_SPACE:
                        out.push_back(PlatformEvent::KeyPress(KeyCode::Space));
                        break;
                    case SDL_SCANCODE_Z:
                        out.push_back(PlatformEvent::KeyPress(KeyCode::Z));
                        break;
                    case SDL_SCANCODE_X:
                        out.push_back(PlatformEvent::KeyPress(KeyCode::X));
                        break;
                    case SDL_SCANCODE_C:
                        out.push_back(PlatformEvent::KeyPress(KeyCode::C));
                        break;
                    case SDL_SCANCODE_ESCAPE:
                        out.push_back(PlatformEvent::KeyPress(KeyCode::Escape));
                        break;
                    case SDL_SCANCODE_F1:
                    case SDL_SCANCODE_F3:
                    case SDL_SCANCODE_GRAVE:
                        out.push_back(PlatformEvent::Of(Kind::ToggleDebugControls));
                        break;
                    case SDL_SCANCODE_F11: {
                        // The current state is read from the window each time, so no flag here can
                        // fall out of step with it.
                        const bool isFull =
                            (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                        SDL_SetWindowFullscreen(window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        // Sent at once, without waiting for SDL's own size event; that event may
                        // bring the same size again, so a repeated resize must be harmless to the
                        // reader.
                        PushResize(out);
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                // Refresh isn't told which controller came or went. The pointer isn't tested, so
                // the rumble backend must exist whenever Poll runs.
                rumble->Refresh();
                break;
            default:
                break;
        }
    }
}
