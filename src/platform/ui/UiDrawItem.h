// One thing for the renderer to draw in the interface pass; UiSystem::CollectDrawList hands them
// out back to front, with the rectangle already in screen pixels, so drawing matches hit-testing.
#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

class Image;
class Text;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const ::Image* image = nullptr;  // set when kind is Image
    const ::Text* text = nullptr;    // set when kind is Text
    Rect screenRect;                 // pixels, origin bottom left
    // Multiplies the widget's own colour: a button's normal, pressed or disabled colour.
    glm::vec4 tint{1.0f};
    // Pixels per canvas unit for this item (screen scale times the object's scale), for font
    // sizes, corner radii and outline widths given in canvas units.
    float screenScale = 1.0f;
    // The masks' rectangle the item is cut to, in pixels; none when empty.
    bool isClipped = false;
    Rect clipRect;
};
