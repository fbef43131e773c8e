// Immediate-mode on-screen debug controls, in real screen pixels from the top left. Components draw
// them in their OnDebugGui hook; the renderer shows what was asked this frame.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

class DebugGui {
public:
    struct Rect {
        float x, y, width, height;
    };
    struct Item {
        enum class Kind { Label, Button, Box } kind;
        Rect rect;
        std::string text;
    };

    void BeginFrame() { items.clear(); }
    void Label(Rect rect, const std::string& text) {
        items.push_back({Item::Kind::Label, rect, text});
    }
    void Box(Rect rect, const std::string& text) { items.push_back({Item::Kind::Box, rect, text}); }
    // Returns true in the frame the control is clicked.
    bool Button(Rect rect, const std::string& text);

    // Backend side: the click to test this frame, screen pixels from the top left.
    void SetClick(bool hasClick, glm::vec2 point) {
        isClicked = hasClick;
        clickPoint = point;
    }
    bool IsVisible() const { return isVisible; }
    void SetVisible(bool visible) { isVisible = visible; }
    const std::vector<Item>& GetItems() const { return items; }

private:
    std::vector<Item> items;
    bool isClicked = false;
    bool isVisible = false;
    glm::vec2 clickPoint{0.0f};
};
