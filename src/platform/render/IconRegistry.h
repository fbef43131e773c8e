// Named icons the interface can show. The engine draws none of its own: the game fills the
// registry with its drawings (content/GameIcons), an Image widget names one, and the painter
// draws it fitted in a square.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

class VectorDrawList;

class IconRegistry {
public:
    using Drawing =
        std::function<void(VectorDrawList& out, glm::vec2 center, float size, glm::vec4 color)>;

    // Adding a known name replaces its drawing.
    static void Register(const std::string& name, Drawing drawing);
    static bool Has(const std::string& name);
    // Draws the named icon centred in a square of this size; false (nothing drawn) for an
    // unknown name.
    static bool DrawIcon(VectorDrawList& out, const std::string& name, glm::vec2 center, float size,
                         glm::vec4 color);
    static void Clear();
};
