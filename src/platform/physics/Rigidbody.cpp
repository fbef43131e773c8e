#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

void Rigidbody::AddForce(glm::vec3, ForceMode) {}
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
