/*
 * Turns the browser's visibility, focus and unload callbacks into window events on the game's
 * queue. The constructor registers static handlers with this object as their user data, and each
 * handler casts that pointer back to reach the queue. Visibility changes and leaving the page also
 * call the flush, after the push, so that the frame it runs finds the event waiting; focus changes
 * are only queued.
 */
#include "platform/web/WebPresence.h"

#include "platform/host/EventQueue.h"

using WindowEvent = WindowPresence::WindowEvent;

WebPresence::WebPresence(EventQueue& events, std::function<void()> flush)
    : events(&events), flush(std::move(flush)) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
    emscripten_set_beforeunload_callback(this, &OnBeforeUnload);
    // A page opened in a background tab starts away.
    EmscriptenVisibilityChangeEvent state;
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden) {
        // `events` is the reference parameter here, which hides the pointer member of the same
        // name.
        events.Push(PlatformEvent::WindowChange(WindowEvent::Hidden));
    }
}

WebPresence::~WebPresence() {
    // The browser holds a bare pointer to this object, so the handlers come off before it goes.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_beforeunload_callback(nullptr, nullptr);
}

EM_BOOL WebPresence::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebPresence*>(self)->events->Push(
        PlatformEvent::WindowChange(event->hidden ? WindowEvent::Hidden : WindowEvent::Shown));
    static_cast<WebPresence*>(self)->flush();
    return EM_FALSE;
}

EM_BOOL WebPresence::OnFocus(int eventType, const EmscriptenFocusEvent*, void* self) {
    // Focus and blur share this handler; the event type tells them apart.
    static_cast<WebPresence*>(self)->events->Push(PlatformEvent::WindowChange(
        eventType == EMSCRIPTEN_EVENT_FOCUS ? WindowEvent::FocusGained : WindowEvent::FocusLost));
    return EM_FALSE;
}

const char* WebPresence::OnBeforeUnload(int, const void*, void* self) {
    // Leaving the page: the game pauses, which saves. No question is put to the player.
    static_cast<WebPresence*>(self)->events->Push(PlatformEvent::WindowChange(WindowEvent::Hidden));
    static_cast<WebPresence*>(self)->flush();
    // A null string keeps the browser from asking.
    return nullptr;
}
