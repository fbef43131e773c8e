// One thing that happened on the platform's side since the last frame, in the platform's own
// terms: a pointer in drawable pixels, a key, a change of the window or page, a request to quit.
// The session turns each into the game's input and presence.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/ScreenShape.h"
#include "platform/engine/WindowPresence.h"

struct PlatformEvent {
    enum class Kind {
        PointerDown,          // pointerId, position
        PointerMove,          // pointerId, position
        PointerUp,            // pointerId, position
        Key,                  // key
        ToggleDebugControls,  // the developer's key for the on-screen debug controls
        Window,               // window: focus, minimised, hidden, ...
        Resized,              // drawableWidth, drawableHeight, safeInsets
        Quit,                 // the player closed the game
    };

    Kind kind = Kind::Quit;
    // A mouse is pointer 0; touches count from 1000. Positions are drawable pixels from the top
    // left of the whole drawable (not of the game's view).
    int pointerId = 0;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::Space;
    WindowPresence::WindowEvent window = WindowPresence::WindowEvent::FocusGained;
    int drawableWidth = 0;
    int drawableHeight = 0;
    ScreenShape::Insets safeInsets;  // pixels the device keeps at each edge

    static PlatformEvent Pointer(Kind kind, int pointerId, glm::vec2 position) {
        PlatformEvent event;
        event.kind = kind;
        event.pointerId = pointerId;
        event.position = position;
        return event;
    }
    static PlatformEvent KeyPress(KeyCode key) {
        PlatformEvent event;
        event.kind = Kind::Key;
        event.key = key;
        return event;
    }
    static PlatformEvent WindowChange(WindowPresence::WindowEvent window) {
        PlatformEvent event;
        event.kind = Kind::Window;
        event.window = window;
        return event;
    }
    static PlatformEvent Resize(int drawableWidth, int drawableHeight,
                                ScreenShape::Insets safeInsets = {}) {
        PlatformEvent event;
        event.kind = Kind::Resized;
        event.drawableWidth = drawableWidth;
        event.drawableHeight = drawableHeight;
        event.safeInsets = safeInsets;
        return event;
    }
    static PlatformEvent Of(Kind kind) {
        PlatformEvent event;
        event.kind = kind;
        return event;
    }
};
