/*
 * Makes its body kinematic on waking, then at start sends it through the waypoints with one linear
 * tween.
 */
#include "props/DoPathTest.h"

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float PathSeconds = 2.0f;
constexpr int PathResolution = 10;
}  // namespace

void DoPathTest::Awake() {
    rgbd = GetGameObject().GetComponent<Rigidbody>();
    if (rgbd != nullptr) {
        // A kinematic body is not pushed by forces or gravity, which would fight the tween.
        rgbd->isKinematic = true;
    }
}

void DoPathTest::Start() {
    if (rgbd == nullptr) {
        return;
    }
    std::vector<glm::vec3> points;
    for (const Transform* waypoint : waypointTransforms) {
        if (waypoint != nullptr) {
            // Positions are copied now, so waypoints that move later do not bend the path.
            points.push_back(waypoint->GetPosition());
        }
    }
    if (points.empty()) {
        return;
    }
    Tween::Path(rgbd->GetGameObject(), points, PathSeconds, PathResolution).SetEase(Ease::Linear);
}
