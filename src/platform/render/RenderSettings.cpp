/*
 * Holds the process-wide look values, with defaults that apply before any stage sets its own.
 */
#include "platform/render/RenderSettings.h"

glm::vec3 RenderSettings::skyTopColor{0.36f, 0.62f, 0.98f};
glm::vec3 RenderSettings::ambientSkyColor{0.62f, 0.68f, 0.80f};
glm::vec3 RenderSettings::ambientGroundColor{0.42f, 0.38f, 0.30f};
glm::vec3 RenderSettings::fogColor{0.75f, 0.88f, 0.98f};
float RenderSettings::fogStart = 30.0f;
float RenderSettings::fogEnd = 80.0f;
float RenderSettings::shadowGroundHeight = 0.0f;
float RenderSettings::shadowDistance = 60.0f;
float RenderSettings::shadowStrength = 0.35f;

// Repeats the initial values above by hand: change a default in both places, or a reset look will
// differ from that of a fresh start.
void RenderSettings::Reset() {
    skyTopColor = {0.36f, 0.62f, 0.98f};
    ambientSkyColor = {0.62f, 0.68f, 0.80f};
    ambientGroundColor = {0.42f, 0.38f, 0.30f};
    fogColor = {0.75f, 0.88f, 0.98f};
    fogStart = 30.0f;
    fogEnd = 80.0f;
    shadowGroundHeight = 0.0f;
    shadowDistance = 60.0f;
    shadowStrength = 0.35f;
}
