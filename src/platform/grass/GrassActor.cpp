#include "platform/grass/GrassActor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// Farther than this in one frame is a jump to a new place (a new life out of the pool), not a
// run: the trail starts afresh there.
constexpr float MaxTrailLength = 3.0f;

}  // namespace

glm::vec3 GrassActor::WorldCentre() const {
    return GetTransform().TransformPoint(centre);
}

glm::vec4 GrassActor::GetSphere() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    return {WorldCentre(), radius * std::max({scale.x, scale.y, scale.z})};
}

glm::vec4 GrassActor::GetTrail() const {
    return {trailSeconds > 0.0f ? trailEnd : WorldCentre(), 0.0f};
}

void GrassActor::SetFieldCount(int count) {
    fieldCount = count;
    SetLateUpdateAsleep(fieldCount == 0);
}

void GrassActor::OnEnable() {
    trailEnd = WorldCentre();
}

void GrassActor::LateUpdate() {
    if (fieldCount == 0) {
        return;
    }
    const glm::vec3 now = WorldCentre();
    if (trailSeconds <= 0.0f || glm::distance(now, trailEnd) > MaxTrailLength) {
        trailEnd = now;
        return;
    }
    // The trail's end follows the actor, closing the path at the same pace whatever the frame.
    const float follow = 1.0f - std::exp(-Time::deltaTime / trailSeconds);
    trailEnd += (now - trailEnd) * follow;
}
