// The page's touches, mouse and keys as the platform's events: touches and the left mouse button
// become pointers at the canvas pixels they point at; the game's keys become key presses.
#pragma once

#include <emscripten/html5.h>

#include <string>

class EventQueue;
class WebCanvas;

class WebInput {
public:
    WebInput(std::string selector, const WebCanvas& canvas, EventQueue& events);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Touch identifiers start here, clear of the mouse's finger 0.
    static constexpr int FingerIdOffset = 1000;

private:
    static EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);

    std::string selector;
    const WebCanvas* canvas;
    EventQueue* events;
    bool isMouseDown = false;
};
