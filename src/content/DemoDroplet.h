// A demo droplet's run: along its path (kinematic), a jump off the end (an impulse of 10 up, then
// at most 2.5 units/s across toward the landing point), and the splash when it enters the "Water"
// trigger, after which it returns to the pool. The first stage's droplet grows from this.
#pragma once

#include "platform/engine/Component.h"

class Animator;
class PathCreator;
class Rigidbody;
class Transform;

class DemoDroplet : public Component {
public:
    static constexpr float JumpImpulse = 10.0f;
    static constexpr float AirSteerSpeed = 2.5f;

    float speed = 5.0f;  // path units per second before the multiplier
    float speedMultiplier = 1.0f;
    const char* splashPoolName = "DropletSplash";

    void StartPath(PathCreator& path, Transform& landing, float startDistance = 0.0f);
    bool IsJumping() const { return isJumping; }
    bool IsOnPath() const { return path != nullptr; }
    float DistanceTravelled() const { return distanceTravelled; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Jump();

    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    PathCreator* path = nullptr;
    Transform* landing = nullptr;
    float distanceTravelled = 0.0f;
    bool isJumping = false;
    int jumpCount = 0;
};
