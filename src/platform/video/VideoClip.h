// A short procedural animation: a function that draws the clip's picture at a moment into a 2D
// draw list of the clip's size, or a live shot: a small set (objects and the camera that films
// them) that plays on its own. Video players play clips into render textures.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

class Scene;

#include "platform/render/VectorDrawList.h"

struct VideoClip {
    using DrawFunction = std::function<void(VectorDrawList& canvas, float time, glm::vec2 size)>;

    std::string name;
    float length = 5.0f;             // seconds
    glm::vec2 size{512.0f, 512.0f};  // the canvas the draw function lays out in, in pixels
    DrawFunction draw;
    // A live shot, used instead of `draw`: builds the set in a scene of its own. A player that
    // plays the clip keeps the set while it plays, runs its objects' hooks each frame (game time)
    // and has the set's first camera film it into the player's texture. The set is drawn nowhere
    // else; it should carry no physics (the physics world is the game's).
    std::function<void(Scene& set)> buildSet;
};
