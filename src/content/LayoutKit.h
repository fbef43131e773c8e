// The small builders every interface layout uses: a widget pinned to a point of its parent, a
// painted shape, an icon and a label, all on the 1080x1920 portrait canvas.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/Image.h"

class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;

namespace LayoutKit {

// A widget pinned to a point of its parent: `anchor` is that point (0..1 of the parent), and
// `position` moves the widget's centre away from it, in canvas units.
struct Place {
    glm::vec2 anchor;
    glm::vec2 position;
    glm::vec2 size;
};

RectTransform& Pin(GameObject& object, const Place& place);
GameObject& Widget(Scene& scene, Transform& parent, const std::string& name, const Place& place);
// An object stretched over the whole of its parent, to group and show or hide widgets together.
GameObject& Group(Scene& scene, Transform& parent, const std::string& name);
// Stretches a dim or a full-screen background over its parent and draws it on out to the screen's
// edges, over the safe-area insets too.
RectTransform& Backdrop(GameObject& object);
// Decoration by default: only what the player presses takes touches.
Image& Paint(GameObject& object, Image::ImageShape shape, const glm::vec4& color,
             float cornerRadius = 0.0f, bool takesTouches = false);
Image& Icon(Scene& scene, Transform& parent, const std::string& name, const Place& place,
            const std::string& iconName, const glm::vec4& color);
// Bold text, as every caption of the interface is.
Text& Label(Scene& scene, Transform& parent, const std::string& name, const Place& place,
            float fontSize, const glm::vec4& color, const std::string& text = {});

}  // namespace LayoutKit
