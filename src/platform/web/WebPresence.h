// Whether the player is with the page: a hidden page (another tab, the phone's home screen, a
// locked screen, the tab closing) is the player leaving, which pauses and saves the game; the
// page's focus is passed on as the window's.
#pragma once

#include <emscripten/html5.h>

#include "platform/engine/WindowPresence.h"

class WebPresence {
public:
    explicit WebPresence(WindowPresence& presence);
    ~WebPresence();
    WebPresence(const WebPresence&) = delete;
    WebPresence& operator=(const WebPresence&) = delete;

private:
    static EM_BOOL OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                                void* self);
    static EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent* event, void* self);
    static const char* OnBeforeUnload(int eventType, const void* reserved, void* self);

    WindowPresence* presence;
};
