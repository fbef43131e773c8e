#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->GetParent()) {
        if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}
Collider::WorldShape Collider::GetWorldShape() const {
    return {};
}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
