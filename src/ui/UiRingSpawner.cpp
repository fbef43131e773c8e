/*
 * Takes a ring from the shared object pool, reading `isRectangle` at each call, so changing the
 * flag affects only later rings.
 */
#include "ui/UiRingSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/pool/ObjectPool.h"

void UiRingSpawner::SpawnRing() {
    Transform& spawner = GetTransform();
    ObjectPool::Get().Spawn(isRectangle ? RectangleRingTemplate : RingTemplate,
                            spawner.GetPosition(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &spawner);
}
