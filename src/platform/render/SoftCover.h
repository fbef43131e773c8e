// The corners to draw a soft round blob (a shadow, a particle) with, in its own units, where the
// blob shades the disc of radius 1: two triangles over its square, or, when it shows only a few
// pixels across, one triangle around the disc, which a rasteriser that pays per 4x4 block it
// touches draws for less.
#pragma once

#include <glm/glm.hpp>
#include <vector>

class SoftCover {
public:
    // Below this radius on screen, in pixels, one triangle costs fewer blocks than the square.
    static constexpr float TrianglePixels = 5.0f;

    // Appends the corners, three a triangle, for a blob showing `pixelRadius` pixels across its
    // radius.
    static void Append(float pixelRadius, std::vector<glm::vec2>& out);

    // The share of its radius out to which a blob of `alpha`, fading from `inner` of its radius
    // to nothing at 1 as the soft shader draws it, changes a colour of 8 bits by half a step or
    // more: beyond, blending it leaves every pixel as it was. 0 for a blob too faint to show.
    static float ShownRadius(float inner, float alpha);
};
