/*
 * Creates and tears down a scene object and reports each change of its activity, by its own flag
 * or its parent chain, to the scene with the state from before.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"

GameObject::GameObject(Scene& owner, std::string objectName)
    : scene(&owner), name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Handles share this record and can outlive the object, so they resolve to null even while the
    // components below are being destroyed.
    life->isAlive = false;
    // The components go before the transform and the names they may still look at.
    components.clear();
}

bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent()) {
        if (!t->GetGameObject().isActiveSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (isActiveSelf == active) {
        return;
    }
    // Must be read before the flag changes; under an inactive parent it is false.
    const bool wasActive = IsActiveInHierarchy();
    isActiveSelf = active;
    scene->RefreshHierarchy(*this, wasActive);
}

void GameObject::HierarchyActivationChanged(bool wasActiveInHierarchy) {
    scene->RefreshHierarchy(*this, wasActiveInHierarchy);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject = this;
    component->ownTransform = &transform;
    Component& ref = *component;
    components.push_back(std::move(component));
    scene->RegisterComponent(ref);
}
