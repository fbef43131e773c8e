// Something the grass bends around: a sphere that follows its object. Moving, it leaves a parted
// path behind that closes again over trailSeconds. The grass field it is registered with reads it
// each frame while the object is active.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class GrassActor : public Component {
public:
    GrassActor() {
        SetPresentationOnly(true);  // only the grass's drawing reads the trail
        SetLateUpdateAsleep(true);  // until a field takes it in
    }
    float radius = 0.45f;       // how far from its centre blades are pushed aside
    glm::vec3 centre{0.0f};     // in the object's own space
    float trailSeconds = 0.0f;  // how long its parted path takes to close; 0 leaves none

    // Centre (x, y, z) and reach (w) in the world, growing and shrinking with the object.
    glm::vec4 GetSphere() const;
    // Where the parted path behind it starts, in the world (w 0); its centre when standing still.
    glm::vec4 GetTrail() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    friend class GrassPhysics;

    glm::vec3 WorldCentre() const;

    glm::vec3 trailEnd{0.0f};
    // Fields that took this actor in and have not let it go. Only those read the trail, so an
    // actor in none (most droplets on most stages) sleeps out of the LateUpdate pass. A field that
    // drops a gone life silently leaves this high, which only costs the trail's work each frame.
    int fieldCount = 0;
    void SetFieldCount(int count);
};
