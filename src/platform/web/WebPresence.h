// Whether the player is with the page: a hidden page (another tab, the phone's home screen, a
// locked screen, the tab closing) is the player leaving, which pauses and saves the game; the
// page's focus is passed on as the window's. Both reach the game as the platform's window events.
#pragma once

#include <emscripten/html5.h>

#include <functional>

class EventQueue;

class WebPresence {
public:
    // `flush` runs the game's frame at once after each change: a hidden page gets no more
    // animation frames, and a closing one none at all, so the pause (and its save) cannot wait.
    WebPresence(EventQueue& events, std::function<void()> flush);
    ~WebPresence();
    WebPresence(const WebPresence&) = delete;
    WebPresence& operator=(const WebPresence&) = delete;

private:
    static EM_BOOL OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                                void* self);
    static EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent* event, void* self);
    static const char* OnBeforeUnload(int eventType, const void* reserved, void* self);

    EventQueue* events;
    std::function<void()> flush;
};
