/*
 * Shifts the object by one whole span once x passes an end, which keeps the overshoot: with ends
 * at -16 and 16, 16.5 becomes -15.5.
 */
#include "content/stages/WrapAround.h"

#include <glm/glm.hpp>

#include "platform/engine/Transform.h"

void WrapAround::LateUpdate() {
    const float span = maxX - minX;
    // An empty or reversed span has no far side to return to.
    if (span <= 0.0f) {
        return;
    }
    Transform& transform = GetTransform();
    glm::vec3 p = transform.GetPosition();
    if (p.x > maxX) {
        p.x -= span;
    } else if (p.x < minX) {
        p.x += span;
    } else {
        return;
    }
    transform.SetPosition(p);
}
