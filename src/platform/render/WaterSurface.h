// A pool's water: a transparent, gently waving sheet with a foam rim, centred on its object and
// lying in its local XZ plane. Moving the object up or down raises or lowers the water.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

class WaterSurface : public Component {
public:
    glm::vec2 size{4.0f, 4.0f};  // local X and Z extent
    float cornerRadius = 1.0f;   // rounded corners; half the smaller side makes a disc or a pill
    glm::vec4 shallowColor{0.45f, 0.85f, 1.0f, 0.75f};
    glm::vec4 deepColor{0.1f, 0.45f, 0.9f, 0.9f};
    glm::vec4 foamColor{1.0f, 1.0f, 1.0f, 0.95f};
    float foamWidth = 0.22f;   // world units of foam along the rim
    float waveHeight = 0.04f;  // world units
    float waveLength = 1.4f;
    float waveSpeed = 1.0f;
    int subdivisions = 48;  // grid resolution of the sheet along its longer side

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<WaterSurface*>& GetActive();

private:
    static std::vector<WaterSurface*> active;
};
