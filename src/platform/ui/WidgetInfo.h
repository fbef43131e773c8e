// What the script runner lists about one shown widget that can be pressed.
#pragma once

#include <string>

struct WidgetInfo {
    std::string name;  // the widget's object name, as "press NAME" takes it
    std::string kind;  // "Button", "Toggle", "Dropdown" or "Slider"
    std::string text;  // the text on the object itself, else of its first descendant with text
    bool isInteractable = false;
};
