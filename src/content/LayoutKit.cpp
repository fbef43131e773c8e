/*
 * Builds interface objects in layers: Icon and Label start from Widget, which creates the object
 * and has Pin place it, while Group and Backdrop fill the parent instead.
 */
#include "content/LayoutKit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace LayoutKit {

RectTransform& Pin(GameObject& object, const Place& place) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    // Equal anchors shrink the reference area to a point, so sizeDelta is the full size. With
    // anchor x 1, position x -100 and width 200, the widget ends flush with its parent's right
    // edge.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return rect;
}

GameObject& Widget(Scene& scene, Transform& parent, const std::string& name, const Place& place) {
    GameObject& object = scene.CreateObject(name, &parent);
    Pin(object, place);
    return object;
}

GameObject& Group(Scene& scene, Transform& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

// Adds its own RectTransform, so pass a bare object, not one from Widget or Group.
RectTransform& Backdrop(GameObject& object) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Stretch();
    rect.coversInsets = true;
    return rect;
}

// Adds only the Image; the rectangle must come from Pin, Widget, Group or Backdrop.
Image& Paint(GameObject& object, Image::ImageShape shape, const glm::vec4& color,
             float cornerRadius, bool takesTouches) {
    Image& image = object.AddComponent<Image>();
    image.shape = shape;
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = takesTouches;
    return image;
}

Image& Icon(Scene& scene, Transform& parent, const std::string& name, const Place& place,
            const std::string& iconName, const glm::vec4& color) {
    // Paint's defaults leave raycastTarget false, so the icon takes no touches.
    Image& image = Paint(Widget(scene, parent, name, place), Image::ImageShape::Icon, color);
    image.iconName = iconName;
    return image;
}

Text& Label(Scene& scene, Transform& parent, const std::string& name, const Place& place,
            float fontSize, const glm::vec4& color, const std::string& text) {
    // The returned Text lets callers fill in an empty caption later.
    Text& label = Widget(scene, parent, name, place).AddComponent<Text>();
    label.fontSize = fontSize;
    label.color = color;
    label.isBold = true;
    label.text = text;
    return label;
}

}  // namespace LayoutKit
