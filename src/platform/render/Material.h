// How a surface looks: a colour, a glow, a gloss, transparency and the shading model.
#pragma once

#include <glm/glm.hpp>

struct Material {
    enum class Shading {
        Lit,    // soft diffuse with a highlight, lit by the scene's lights
        Unlit,  // flat colour (eyes, glows, sky props)
        Water   // transparent, animated ripples and a glint, no matter the mesh
    };

    glm::vec4 color{1.0f};
    float emission = 0.0f;    // 0..1: share of the colour shown regardless of the light
    float smoothness = 0.3f;  // 0 matte .. 1 glossy
    bool isTransparent = false;
    Shading shading = Shading::Lit;
    int textureId = -1;  // a RenderTexture shown on the surface's UVs (a screen), -1 none

    // The same look: every field equal.
    bool operator==(const Material& other) const = default;

    static Material MakeLit(const glm::vec4& color, float smoothness = 0.3f) {
        Material m;
        m.color = color;
        m.smoothness = smoothness;
        return m;
    }
    static Material MakeUnlit(const glm::vec4& color) {
        Material m;
        m.color = color;
        m.shading = Shading::Unlit;
        m.isTransparent = color.a < 1.0f;
        return m;
    }
};
