#include "platform/host/ViewLayout.h"

#include <algorithm>

#include "platform/engine/Screen.h"

void ViewLayout::Update(int newDrawableWidth, int newDrawableHeight) {
    drawableWidth = std::max(newDrawableWidth, 1);
    drawableHeight = std::max(newDrawableHeight, 1);
    const double target = 9.0 / 16.0;
    if (static_cast<double>(drawableWidth) / drawableHeight > target) {
        height = drawableHeight;
        width = std::max(1, static_cast<int>(drawableHeight * target + 0.5));
    } else {
        width = drawableWidth;
        height = std::max(1, static_cast<int>(drawableWidth / target + 0.5));
    }
    x = (drawableWidth - width) / 2;
    y = (drawableHeight - height) / 2;
    Screen::width = width;
    Screen::height = height;
}

glm::vec2 ViewLayout::FromDrawable(glm::vec2 drawablePoint) const {
    return {drawablePoint.x - static_cast<float>(x),
            static_cast<float>(drawableHeight) - drawablePoint.y - static_cast<float>(y)};
}

glm::vec2 ViewLayout::ToTopLeft(glm::vec2 game) const {
    return {game.x, static_cast<float>(height) - game.y};
}
