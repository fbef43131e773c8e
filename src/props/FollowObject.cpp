#include "props/FollowObject.h"

#include "platform/engine/Transform.h"

void FollowObject::LateUpdate() {
    if (ObjectToFollow == nullptr) {
        return;
    }
    const Transform& followed = *ObjectToFollow;
    Transform& transform = GetTransform();
    transform.SetPosition(followed.GetPosition() + WorldOffset + LocalOffset.x * followed.Right() +
                          LocalOffset.y * followed.Up() + LocalOffset.z * followed.Forward());
    if (MatchRotation) {
        transform.SetRotation(followed.localRotation);
    }
}
