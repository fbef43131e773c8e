/*
 * Owns the WebGL2 context of one canvas element and keeps the drawing buffer as large as the
 * element's CSS size times the pixel ratio. CreateContext must succeed before there is anything to
 * draw with; it also hooks the lost and restored events and calls Refresh for the first sizes.
 * Refresh measures again, and FromCss relies on the sizes it stored. The two event callbacks only
 * set flags and make the context current again, which the owner then polls.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>

namespace {

// The page keeps an empty element padded by the env(safe-area-inset-*) values; its computed
// padding is the inset in CSS pixels (top, right, bottom, left).
EM_JS(void, plinkwell_read_safe_area, (float* out), {
    var element = document.getElementById('safe-area');
    var style = element ? getComputedStyle(element) : null;
    var sides = [ 'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft' ];
    for (var i = 0; i < 4; ++i) {
        // The pointer is a byte address, so shifting it by 2 gives the index of a float: byte 4096
        // is HEAPF32[1024]. A missing element or a padding that does not parse counts as 0.
        HEAPF32[(out >> 2) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
    }
});

}  // namespace

WebCanvas::WebCanvas(std::string selector) : selector(std::move(selector)) {}

WebCanvas::~WebCanvas() {
    // The callbacks carry this object as their user data, so they are taken off before it goes.
    emscripten_set_webglcontextlost_callback(selector.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector.c_str(), nullptr, EM_FALSE, nullptr);
    if (context != 0) {
        emscripten_webgl_destroy_context(context);
    }
}

bool WebCanvas::CreateContext(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // Kept so that a screenshot of the page shows the last frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Failure is reported as zero or a negative handle; it is stored as 0 so that the destructor
    // destroys only a real context.
    if (context <= 0) {
        error = "this browser offers no WebGL2";
        context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(selector.c_str(), this, EM_FALSE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback(selector.c_str(), this, EM_FALSE,
                                                 &OnContextRestored);
    Refresh();
    return true;
}

bool WebCanvas::Refresh() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(selector.c_str(), &width, &height);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    plinkwell_read_safe_area(insets);
    const auto ToDrawable = [ratio](float css) { return static_cast<float>(css * ratio); };
    ScreenShape::Insets nextInsets;
    nextInsets.top = ToDrawable(insets[0]);
    nextInsets.right = ToDrawable(insets[1]);
    nextInsets.bottom = ToDrawable(insets[2]);
    nextInsets.left = ToDrawable(insets[3]);
    // Rounded to whole pixels: a width of 390.4 CSS pixels at ratio 3 is 1171.2, so 1171. An
    // element with no size still gets 1, which keeps CssPerDrawablePixel from dividing by zero.
    const int nextWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
    const int nextHeight = std::max(1, static_cast<int>(std::lround(height * ratio)));
    // Compared before the members below are overwritten. A change of the insets alone counts too.
    const bool isChanged =
        nextWidth != drawableWidth || nextHeight != drawableHeight || !(nextInsets == safeArea);
    // FromCss divides by these, so they never fall below 1.
    cssWidth = std::max(width, 1.0);
    cssHeight = std::max(height, 1.0);
    pixelRatio = ratio;
    safeArea = nextInsets;
    // Setting a canvas's size clears its picture even when the numbers are the same, so it is done
    // only on a real change.
    if (nextWidth != drawableWidth || nextHeight != drawableHeight) {
        drawableWidth = nextWidth;
        drawableHeight = nextHeight;
        emscripten_set_canvas_element_size(selector.c_str(), drawableWidth, drawableHeight);
    }
    return isChanged;
}

glm::vec2 WebCanvas::FromCss(double x, double y) const {
    // Scaled by the rounded buffer size, not by pixelRatio, so that the element's far edge lands
    // exactly on the buffer's: with 390.4 CSS pixels over 1171, x = 195.2 gives 585.5.
    const double px = x * static_cast<double>(drawableWidth) / cssWidth;
    const double py = y * static_cast<double>(drawableHeight) / cssHeight;
    return {static_cast<float>(px), static_cast<float>(py)};
}

bool WebCanvas::TakeRestored() {
    const bool was = wasRestored;
    wasRestored = false;
    return was;
}

void* WebCanvas::LoadGl(const char* name) {
    // WebGL1 names first, then those WebGL2 adds.
    return emscripten_webgl_get_proc_address(name);
}

EM_BOOL WebCanvas::OnContextLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->isContextLost = true;
    // Handled: the browser is told we want the context back.
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnContextRestored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    canvas->isContextLost = false;
    // Stays set until TakeRestored reads it, so the restoration is not missed when the event comes
    // between two polls.
    canvas->wasRestored = true;
    emscripten_webgl_make_context_current(canvas->context);
    return EM_TRUE;
}
