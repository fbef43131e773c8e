/*
 * Makes the view fill the drawable and flips pointer heights between top-left and bottom-left
 * origins.
 */
#include "platform/host/ViewLayout.h"

#include "platform/engine/Screen.h"

void ViewLayout::Update(const ScreenShape& shape) {
    // Must come first, since the sizes below are read back from Screen.
    Screen::SetShape(shape);
    drawableWidth = width = Screen::width;
    drawableHeight = height = Screen::height;
    x = 0;
    y = 0;
}

glm::vec2 ViewLayout::FromDrawable(glm::vec2 drawablePoint) const {
    // With a drawable 1920 high, (100, 200) becomes (100, 1720).
    return {drawablePoint.x - static_cast<float>(x),
            static_cast<float>(drawableHeight) - drawablePoint.y - static_cast<float>(y)};
}

glm::vec2 ViewLayout::ToTopLeft(glm::vec2 game) const {
    return {game.x, static_cast<float>(height) - game.y};
}
