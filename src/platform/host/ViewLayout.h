// The game's view inside the platform's drawable: the whole drawable, whatever its shape, with the
// safe-area insets the platform reports (none on a desktop window). Maps the platform's pointer
// positions (drawable pixels from the top left) to the game's screen pixels (origin bottom left).
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/ScreenShape.h"

class ViewLayout {
public:
    // Takes the drawable's shape as the view's and makes it the game's Screen shape.
    void Update(const ScreenShape& shape);
    void Update(int newDrawableWidth, int newDrawableHeight) {
        Update(ScreenShape{newDrawableWidth, newDrawableHeight, {}});
    }

    glm::vec2 FromDrawable(glm::vec2 drawablePoint) const;
    // Debug controls count from the top left of the view.
    glm::vec2 ToTopLeft(glm::vec2 game) const;

    int drawableWidth = 1;
    int drawableHeight = 1;
    int x = 0;  // the view, in drawable pixels from the bottom left
    int y = 0;
    int width = 1;
    int height = 1;
};
