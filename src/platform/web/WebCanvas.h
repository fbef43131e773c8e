// The page's canvas: its size in device pixels (CSS size times the pixel ratio), the safe-area
// insets of the phone's screen, and its WebGL2 context, which the browser may take away at any
// time (the context-lost and restored events).
#pragma once

#include <emscripten/html5.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/ScreenShape.h"

class WebCanvas {
public:
    // `selector` names the canvas element ("#canvas").
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the WebGL2 context and makes it current; false with the reason when the browser has
    // none to give.
    bool CreateContext(std::string& error);

    // Reads the element's CSS size and the pixel ratio again and sizes the drawing buffer to
    // match; true when anything changed.
    bool Refresh();

    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    // The inset of the screen's notches, rounded corners and home bar, in drawable pixels.
    const ScreenShape::Insets& SafeArea() const { return safeArea; }
    double CssPerDrawablePixel() const { return cssWidth / static_cast<double>(drawableWidth); }

    // A point in CSS pixels from the element's top left, as pointer events give it, in drawable
    // pixels from the top left.
    glm::vec2 FromCss(double x, double y) const;

    // The context was lost: nothing may be drawn until it is back.
    bool IsContextLost() const { return isContextLost; }
    // True once after the context came back: every GL resource must be made anew.
    bool TakeRestored();

    // The GL procedure loader for the renderer.
    static void* LoadGl(const char* name);

private:
    static EM_BOOL OnContextLost(int eventType, const void* reserved, void* self);
    static EM_BOOL OnContextRestored(int eventType, const void* reserved, void* self);

    std::string selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double cssWidth = 1.0;
    double cssHeight = 1.0;
    double pixelRatio = 1.0;
    int drawableWidth = 1;
    int drawableHeight = 1;
    ScreenShape::Insets safeArea;
    bool isContextLost = false;
    bool wasRestored = false;
};
