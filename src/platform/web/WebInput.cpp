/*
 * Turns the browser's touch, mouse and key events into platform events and pushes them onto the
 * shared queue. The constructor registers static callbacks with this object as their user data,
 * and the destructor removes them. Touches and the left mouse button become the same pointer
 * events, told apart by id, with positions converted to drawable pixels by the canvas. Each
 * callback's return value tells the browser whether to hold back its own action for the event.
 */
#include "platform/web/WebInput.h"

#include <cstring>

#include "platform/host/EventQueue.h"
#include "platform/web/WebCanvas.h"

// The canvas and the queue are kept as plain pointers, so both must outlive this object.
WebInput::WebInput(std::string selector, const WebCanvas& canvas, EventQueue& events)
    : selector(std::move(selector)), canvas(&canvas), events(&events) {
    // Read through this, because the parameter of the same name hides the member and has been
    // moved from.
    const char* target = this->selector.c_str();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, &OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, &OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, &OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, &OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, &OnMouse);
    // Moves and releases are followed outside the canvas too, so a drag that leaves it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnKey);
}

WebInput::~WebInput() {
    const char* target = selector.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

EM_BOOL WebInput::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
    auto* input = static_cast<WebInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that did nothing. Without this check, lifting one finger
        // would push a PointerUp for those still down.
        if (touch.isChanged == 0) {
            continue;
        }
        // The mask keeps the id between FingerIdOffset and FingerIdOffset + 65535, however large
        // the browser's number is: identifier 65537 becomes FingerIdOffset + 1.
        const int id = FingerIdOffset + static_cast<int>(touch.identifier & 0xFFFF);
        const glm::vec2 at = input->canvas->FromCss(static_cast<double>(touch.targetX),
                                                    static_cast<double>(touch.targetY));
        // A cancelled touch falls through to PointerUp like an ended one, so a finger the browser
        // takes away does not stay down.
        const PlatformEvent::Kind kind =
            eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? PlatformEvent::Kind::PointerDown
            : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? PlatformEvent::Kind::PointerMove
                                                      : PlatformEvent::Kind::PointerUp;
        input->events->Push(PlatformEvent::Pointer(kind, id, at));
    }
    // Handled: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
    auto* input = static_cast<WebInput*>(self);
    // Only the left button, 0, presses and releases. A move is let through whatever its button
    // field says, as isMouseDown decides about it below.
    if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    const glm::vec2 at = input->canvas->FromCss(static_cast<double>(event->targetX),
                                                static_cast<double>(event->targetY));
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            input->isMouseDown = true;
            input->events->Push(PlatformEvent::Pointer(PlatformEvent::Kind::PointerDown, 0, at));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // With no press held, moves are dropped: the queue gets drags but no hovering.
            if (input->isMouseDown) {
                input->events->Push(
                    PlatformEvent::Pointer(PlatformEvent::Kind::PointerMove, 0, at));
            }
            // These events come from the whole window, so the browser keeps its own handling of
            // them.
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A release counts only after a press that began on the canvas, so each PointerUp of
            // the mouse has its PointerDown.
            if (input->isMouseDown) {
                input->isMouseDown = false;
                input->events->Push(PlatformEvent::Pointer(PlatformEvent::Kind::PointerUp, 0, at));
            }
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebInput::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
    // A held key gives one press, not a stream of them. Combinations such as Ctrl+C are left to
    // the browser; Shift is not looked at, so Shift+Z still counts as Z.
    if (event->repeat != 0 || event->ctrlKey != 0 || event->altKey != 0 || event->metaKey != 0) {
        return EM_FALSE;
    }
    // The codes name the key's place on the keyboard, not the letter it types, so KeyZ, KeyX and
    // KeyC stay side by side in other layouts.
    static const struct {
        const char* code;
        KeyCode key;
    } keys[] = {{"Space", KeyCode::Space},
                {"KeyZ", KeyCode::Z},
                {"KeyX", KeyCode::X},
                {"KeyC", KeyCode::C},
                {"Escape", KeyCode::Escape}};
    for (const auto& entry : keys) {
        if (std::strcmp(event->code, entry.code) == 0) {
            static_cast<WebInput*>(self)->events->Push(PlatformEvent::KeyPress(entry.key));
            // Space would scroll the page.
            return EM_TRUE;
        }
    }
    // A key outside the table pushes nothing and keeps its usual effect in the page.
    return EM_FALSE;
}
