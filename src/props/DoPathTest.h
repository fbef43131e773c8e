// Sends its body once along a smooth curve through a list of waypoints, over two seconds.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

class Rigidbody;
class Transform;

class DoPathTest : public Component {
public:
    Rigidbody* rgbd = nullptr;
    std::vector<Transform*> waypointTransforms;

    void Awake() override;
    void Start() override;
};
