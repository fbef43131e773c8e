/*
 * Adds velocity times frame time to the position every frame, whatever the frame rate.
 */
#include "props/Movement.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void Movement::Update() {
    Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + movementVector * Time::deltaTime);
}
