// Scene-wide look: the sky gradient, ambient light, fog and the blob shadows' ground. Content
// sets them when it builds a stage; the renderer reads them.
#pragma once

#include <glm/glm.hpp>

class RenderSettings {
public:
    // The sky fades from the camera's background colour at the horizon to this at the top.
    static glm::vec3 skyTopColor;
    static glm::vec3 ambientSkyColor;     // light from above
    static glm::vec3 ambientGroundColor;  // light bounced from below
    static glm::vec3 fogColor;
    static float fogStart;  // distance from the camera; fog off when fogEnd <= fogStart
    static float fogEnd;
    // Blob shadows lie on this height, under each shadow-casting renderer.
    static float shadowGroundHeight;
    static float shadowDistance;  // no shadows beyond this distance from the camera
    static float shadowStrength;  // darkness of a blob at its centre, 0..1

    static void Reset();
};
