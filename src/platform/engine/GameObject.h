// A scene object: a name, a tag, an active flag, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ObjectHeap.h"
#include "platform/engine/Transform.h"

class Scene;

class GameObject {
public:
    using ComponentList =
        std::vector<std::unique_ptr<Component>, ObjectHeap::Allocator<std::unique_ptr<Component>>>;

private:
    // What hooks and passes ask of an object (its scene, its components, whether it is active, its
    // life) fills the line before its transform's first, not lines of their own further on.
    Scene* scene;
    // Its life and its list of components come from the object heap too, next to the object and
    // its components rather than among the general heap's strings.
    std::shared_ptr<ObjectLife> life =
        std::allocate_shared<ObjectLife>(ObjectHeap::Allocator<ObjectLife>());
    ComponentList components;  // freed first, by the destructor
    bool isActiveSelf = true;
    bool isSurvivor = false;
    bool isPendingDestroy = false;
    bool isUnderConstruction = false;
    std::size_t poolSlot = 0;  // its place in its pool entry's list of spawned objects, while out

public:
    GameObject(Scene& owner, std::string objectName);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();
    // Objects made together (one template's) lie together, on the object heap (see ObjectHeap).
    PLINKWELL_OBJECT_HEAP_ALLOCATION

    Transform transform{*this};
    std::string name;
    std::string tag;
    // The pool template this object was made from, empty when it was not made by the pool.
    std::string poolItemName;

    Scene& GetScene() const { return *scene; }
    bool IsActiveSelf() const { return isActiveSelf; }
    bool IsActiveInHierarchy() const;
    // Activating runs Awake (the first time) and OnEnable; deactivating runs OnDisable, on this
    // object and every descendant whose state changes.
    void SetActive(bool active);

    // Keeps this root object when the scene is loaded again.
    void MarkToSurvive() { isSurvivor = true; }
    bool IsSurvivor() const { return isSurvivor; }
    bool IsDestroyed() const { return !life->isAlive || isPendingDestroy; }

    ObjectHandle GetHandle() { return ObjectHandle(this, life); }
    // Ends the current life for handles: the pool calls it when the object is taken out again.
    void BeginNewLife() { ++life->generation; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    // Searches this object, then its descendants depth first; includes inactive ones.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform.GetChildren()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
        for (Transform* child : transform.GetChildren()) {
            child->GetGameObject().GetComponentsInChildren<T>(out);
        }
    }

    const ComponentList& GetComponents() const { return components; }

    // Called by Transform::SetParent when the parent chain changed.
    void HierarchyActivationChanged(bool wasActiveInHierarchy);

private:
    friend class Scene;
    friend class ObjectPool;
    void AttachComponent(std::unique_ptr<Component> component);
};
