// A line or block of text on an interface rectangle. "<br>" in the text is a line break.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"

class Text : public Component {
public:
    enum class TextAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 48.0f;  // canvas units
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool isBold = false;
    bool raycastTarget = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // canvas units; 0 draws no outline

    // The text with every "<br>" turned into '\n'.
    static std::string ExpandLineBreaks(const std::string& markup);
    std::string GetDisplayText() const { return ExpandLineBreaks(text); }
};
