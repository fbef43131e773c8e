// Reuses scene objects by template name, in constant time for each object taken out or returned.
// Taking an object out activates it, so its OnEnable is its "taken from the pool" logic; returning
// it deactivates it (OnDisable). Templates stay registered across scene reloads; the pooled objects
// themselves belong to the scene and die with it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

class ObjectPool {
public:
    // Raised for each object returned, once it is back (inactive, its handles ended), so that
    // whoever keeps many objects out learns of each return without looking at every one of them.
    using Returned = Event<GameObject& /*object*/>;
    Returned OnReturned;

    static ObjectPool& Get();
    static void SetCurrent(ObjectPool* pool);

    void SetScene(Scene* target) { scene = target; }
    void RegisterTemplate(const std::string& name, Scene::Template templ);
    bool HasTemplate(const std::string& name) const;

    // Takes an object of the named template out of the pool (making one when none is free) and
    // places it at the world pose, under the parent if given. Unknown names return null.
    GameObject* Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    // Returns the object; returning one that is already in the pool does nothing. An object the
    // pool did not make is destroyed instead.
    void Despawn(GameObject& object);

    bool IsSpawned(const GameObject& object) const;
    std::size_t CountSpawned() const;
    std::size_t CountSpawned(const std::string& name) const;
    // Every object of the template currently out of the pool.
    std::vector<GameObject*> GetSpawned(const std::string& name) const;

private:
    struct Entry {
        Scene::Template templ;
        std::vector<ObjectHandle> free;
        // In the order they were taken out; one returned leaves an empty handle, swept away once
        // half the list is empty, so taking out and returning cost the same whatever is out.
        std::vector<ObjectHandle> spawned;
        std::size_t returnedSlots = 0;
    };
    static void SweepReturned(Entry& entry);
    // The object's place in the entry's spawned list, if it is out in this life.
    static bool HoldsSpawned(const Entry& entry, const GameObject& object);
    Scene* scene = nullptr;
    std::unordered_map<std::string, Entry> entries;
};
