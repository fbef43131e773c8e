// A light of the scene: directional (shines along its object's +Z) or a point light with a range.
// The renderer uses the first directional and the first point light it finds.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point light: no light beyond this distance

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Light*>& GetActive();

private:
    static std::vector<Light*> active;
};
