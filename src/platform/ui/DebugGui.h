// Immediate-mode on-screen debug controls, in real screen pixels from the top left. Components draw
// them in their OnDebugGui hook; the renderer shows what was asked this frame. The backend hands in
// the pointer (mouse or touch): a click for buttons and toggles, and while it is held, a slider
// pressed with it follows it.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

class DebugGui {
public:
    struct Rect {
        float x, y, width, height;
        bool Contains(glm::vec2 p) const {
            return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        }
    };
    struct Item {
        enum class Kind { Label, Button, Box, Toggle, Slider } kind;
        Rect rect;
        std::string text;
        float value = 0.0f;  // toggle: 1 when on; slider: its position along the track, 0..1
    };

    void BeginFrame() { items.clear(); }
    void Label(Rect rect, const std::string& text) {
        items.push_back({Item::Kind::Label, rect, text});
    }
    void Box(Rect rect, const std::string& text) { items.push_back({Item::Kind::Box, rect, text}); }
    // Returns true in the frame the control is clicked.
    bool Button(Rect rect, const std::string& text);
    // A check box with its caption; returns the value, flipped in the frame it is clicked.
    bool Toggle(Rect rect, bool value, const std::string& text);
    // A track from minValue (left) to maxValue (right); returns the value, which follows the
    // pointer while the slider is held.
    float HorizontalSlider(Rect rect, float value, float minValue, float maxValue);

    // Backend side: the click to test this frame, screen pixels from the top left.
    void SetClick(bool hasClick, glm::vec2 point) {
        isClicked = hasClick;
        clickPoint = point;
        if (hasClick) {
            pointer = point;
            isPointerDown = true;
            heldSlider.reset();  // a new press holds only what it lands on
        }
    }
    // Backend side: where the pointer is and whether it is held.
    void SetPointer(bool isDown, glm::vec2 point) {
        isPointerDown = isDown;
        pointer = point;
        if (!isDown) {
            heldSlider.reset();
        }
    }
    // Whether a point lies on one of the controls drawn last, so the backend keeps it from the
    // game.
    bool IsOverControl(glm::vec2 point) const;
    bool IsVisible() const { return isVisible; }
    void SetVisible(bool visible) { isVisible = visible; }
    const std::vector<Item>& GetItems() const { return items; }

private:
    bool TakeClick(const Rect& rect);

    std::vector<Item> items;
    bool isClicked = false;
    bool isVisible = false;
    glm::vec2 clickPoint{0.0f};
    bool isPointerDown = false;
    glm::vec2 pointer{0.0f};
    // Sliders are told apart by their place on the screen.
    std::optional<glm::vec2> heldSlider;
};
