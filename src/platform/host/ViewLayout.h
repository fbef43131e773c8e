// The game's portrait view inside the platform's drawable: kept at 9:16 with bars on the long
// sides. Maps the platform's pointer positions (drawable pixels from the top left) to the game's
// screen pixels (origin bottom left of the view).
#pragma once

#include <glm/glm.hpp>

class ViewLayout {
public:
    // Fits the view into a drawable of this size and makes it the game's Screen size.
    void Update(int newDrawableWidth, int newDrawableHeight);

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
