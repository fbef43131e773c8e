/*
 * Moves one pooled droplet through its run. StartPath puts it on a curve, Update carries it to the
 * end and calls Jump, and from then on physics moves it up and down while Update steers it
 * sideways. Entering the water reports the landing to DemoPool, spawns a splash and returns the
 * object to the pool.
 */
#include "content/DemoDroplet.h"

#include <algorithm>

#include "content/DemoPool.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/path/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"

void DemoDroplet::Awake() {
    body = GetGameObject().GetComponent<Rigidbody>();
    animator = GetGameObject().GetComponent<Animator>();
}

// A pooled droplet is enabled again for a new run, so the old path and landing point are dropped
// here. The jump count is kept, which lets the animations go on cycling across runs.
void DemoDroplet::OnEnable() {
    path = nullptr;
    landing = nullptr;
    isJumping = false;
    distanceTravelled = 0.0f;
}

void DemoDroplet::StartPath(PathCreator& newPath, Transform& newLanding, float startDistance) {
    path = &newPath;
    landing = &newLanding;
    distanceTravelled = startDistance;
    isJumping = false;
    if (body != nullptr) {
        // While the curve sets the position, physics must not move the body as well; clearing the
        // velocity keeps the last fall out of the next jump.
        body->isKinematic = true;
        body->useGravity = false;
        body->velocity = glm::vec3(0.0f);
    }
    if (animator != nullptr) {
        animator->SetTrigger("run");
    }
}

void DemoDroplet::Jump() {
    // With no path, Update takes its steering branch from the next frame on.
    path = nullptr;
    isJumping = true;
    if (animator != nullptr) {
        // A plain jump now and then a flip, so the demo shows every kind.
        animator->SetInteger("jumpAnim", jumpCount++ % 5);
        animator->SetTrigger("jump1");
    }
    if (body != nullptr) {
        body->isKinematic = false;
        body->useGravity = true;
        body->AddForce({0.0f, JumpImpulse, 0.0f}, ForceMode::Impulse);
    }
}

void DemoDroplet::Update() {
    const float dt = Time::deltaTime;
    Transform& t = GetTransform();
    if (path != nullptr) {
        distanceTravelled += speed * dt * speedMultiplier;
        const VertexPath& curve = path->GetPath();
        t.SetPosition(curve.GetPointAtDistance(distanceTravelled, EndOfPathInstruction::Stop));
        t.SetRotation(curve.GetRotationAtDistance(distanceTravelled, EndOfPathInstruction::Stop));
        if (distanceTravelled >= curve.GetLength()) {
            Jump();
        }
        return;
    }
    if (isJumping && landing != nullptr) {
        const glm::vec3 here = t.GetPosition();
        // The target takes the droplet's own height, which leaves the vertical motion to gravity.
        const glm::vec3 target{landing->GetPosition().x, here.y, landing->GetPosition().z};
        const glm::vec3 delta = target - here;
        const float distance = glm::length(delta);
        const float step = dt * AirSteerSpeed;
        // At a dt of 0.02 the step is 0.05 units. Snapping to the target within one step prevents
        // overshoot and also avoids dividing by a zero distance.
        t.SetPosition(distance <= step ? target : here + delta * (step / distance));
    }
}

void DemoDroplet::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.GetGameObject().tag;
    if (tag == "JumpAnimTrigger") {
        if (animator != nullptr) {
            animator->SetTrigger("midJump");
        }
        return;
    }
    if (tag != "Water" || !isJumping) {
        return;
    }
    // Clearing the flag first makes a second water contact count for nothing, so one jump pays
    // once.
    isJumping = false;
    if (DemoPool::Instance != nullptr) {
        DemoPool::Instance->DropletLanded();
    }
    ObjectPool& pool = ObjectPool::Get();
    pool.Spawn(splashPoolName, GetTransform().GetPosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    pool.Despawn(GetGameObject());
}

void DemoDroplet::OnTriggerExit(Collider& other) {
    if (other.GetGameObject().tag == "JumpAnimTrigger" && animator != nullptr) {
        animator->SetTrigger("run");
    }
}
