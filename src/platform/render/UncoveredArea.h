// Splits a rectangle into the fewest handy rectangles that leave out a few holes: the parts of the
// screen a full-screen pass still has to draw once the interface's opaque panels hide the rest.
#pragma once

#include <glm/glm.hpp>
#include <vector>

class UncoveredArea {
public:
    // Rectangles are (x0, y0, x1, y1). `out` gets rectangles that do not overlap, lie inside
    // `area`, miss every hole and together cover the rest of `area`.
    static void Find(const glm::vec4& area, const std::vector<glm::vec4>& holes,
                     std::vector<glm::vec4>& out);
    // Scissor boxes (x, y, width, height) of whole pixels for a drawing that reaches `bounds`:
    // the parts (from Find) cut to it, each pixel a part rounds to in one box only, so that
    // what is blended is never blended twice and no pixel of a part that it reaches is missed.
    static void CutToPixels(const std::vector<glm::vec4>& parts, const glm::vec4& bounds,
                            std::vector<glm::ivec4>& out);
};
