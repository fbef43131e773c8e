// A short procedural animation: a function that draws the clip's picture at a moment into a 2D
// draw list of the clip's size. Video players play clips into render textures.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/render/VectorDrawList.h"

struct VideoClip {
    using DrawFunction = std::function<void(VectorDrawList& canvas, float time, glm::vec2 size)>;

    std::string name;
    float length = 5.0f;             // seconds
    glm::vec2 size{512.0f, 512.0f};  // the canvas the draw function lays out in, in pixels
    DrawFunction draw;
};
