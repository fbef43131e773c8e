/*
 * Hands out scene objects by template name and takes them back for reuse, keeping for each name a
 * list of free handles and a list of those out. An object's poolSlot is its index in the spawned
 * list, so a return finds it without a search. A template has to be registered and a scene set
 * before Spawn can deliver anything.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {
ObjectPool* current = nullptr;
}

ObjectPool& ObjectPool::Get() {
    if (current == nullptr) {
        throw std::logic_error("ObjectPool used before the engine made one");
    }
    return *current;
}

void ObjectPool::SetCurrent(ObjectPool* pool) {
    current = pool;
}

void ObjectPool::RegisterTemplate(const std::string& name, Scene::Template templ) {
    // Registering a name again replaces only the template; objects already free or out under that
    // name stay listed.
    entries[name].templ = std::move(templ);
}

bool ObjectPool::HasTemplate(const std::string& name) const {
    return entries.count(name) != 0;
}

GameObject* ObjectPool::Spawn(const std::string& name, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    auto found = entries.find(name);
    if (found == entries.end() || scene == nullptr) {
        std::fprintf(stderr, "ObjectPool: no template named '%s'\n", name.c_str());
        return nullptr;
    }
    Entry& entry = found->second;
    GameObject* object = nullptr;
    // Free handles can outlive their objects, as after a scene reload, so dead ones are dropped
    // until a live one turns up.
    while (!entry.free.empty() && object == nullptr) {
        object = entry.free.back().Get();
        entry.free.pop_back();
    }
    if (object == nullptr) {
        object = &scene->Instantiate(entry.templ, position, rotation, nullptr, false);
        object->poolItemName = name;
    }
    // Must come before GetHandle below, or the stored handle would belong to the life that ends
    // here.
    object->BeginNewLife();
    object->transform.SetParent(parent, false);
    object->transform.SetPosition(position);
    object->transform.SetRotation(rotation);
    object->poolSlot = entry.spawned.size();
    entry.spawned.push_back(object->GetHandle());
    // Activated last, so that OnEnable sees the final parent, pose and slot.
    object->SetActive(true);
    return object;
}

void ObjectPool::Despawn(GameObject& object) {
    auto found = entries.find(object.poolItemName);
    if (object.poolItemName.empty() || found == entries.end()) {
        object.GetScene().Destroy(object);
        return;
    }
    Entry& entry = found->second;
    if (!HoldsSpawned(entry, object)) {
        return;  // already back in the pool
    }
    // Emptied before the object is deactivated, so a second Despawn from within its OnDisable
    // finds it already returned.
    entry.spawned[object.poolSlot] = ObjectHandle();
    ++entry.returnedSlots;
    SweepReturned(entry);
    object.SetActive(false);
    object.transform.SetParent(nullptr, false);
    // Whoever still holds a handle to this life sees it gone.
    object.BeginNewLife();
    entry.free.push_back(object.GetHandle());
    OnReturned.Raise(object);
}

bool ObjectPool::HoldsSpawned(const Entry& entry, const GameObject& object) {
    // After a return poolSlot is stale and may index another object's handle, hence the comparison
    // by address.
    return object.poolSlot < entry.spawned.size() &&
           entry.spawned[object.poolSlot].Get() == &object;
}

void ObjectPool::SweepReturned(Entry& entry) {
    // With 10 slots the fourth return stops here (8 < 10) and the fifth sweeps. A sweep walks the
    // whole list, but the returns since the last one pay for it.
    if (entry.returnedSlots * 2 < entry.spawned.size()) {
        return;
    }
    // Objects destroyed while out go too.
    std::erase_if(entry.spawned, [](const ObjectHandle& h) { return !h; });
    entry.returnedSlots = 0;
    // Erasing moved the survivors down; without their new index HoldsSpawned would no longer
    // recognise them.
    for (std::size_t slot = 0; slot < entry.spawned.size(); ++slot) {
        entry.spawned[slot].Get()->poolSlot = slot;
    }
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    auto found = entries.find(object.poolItemName);
    return found != entries.end() && HoldsSpawned(found->second, object);
}

std::size_t ObjectPool::CountSpawned() const {
    std::size_t count = 0;
    for (const auto& [name, entry] : entries) {
        count += CountSpawned(name);
    }
    return count;
}

std::size_t ObjectPool::CountSpawned(const std::string& name) const {
    auto found = entries.find(name);
    if (found == entries.end()) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(found->second.spawned.begin(), found->second.spawned.end(),
                      [](const ObjectHandle& h) { return static_cast<bool>(h); }));
}

std::vector<GameObject*> ObjectPool::GetSpawned(const std::string& name) const {
    std::vector<GameObject*> result;
    auto found = entries.find(name);
    if (found != entries.end()) {
        for (const ObjectHandle& handle : found->second.spawned) {
            if (GameObject* object = handle.Get()) {
                result.push_back(object);
            }
        }
    }
    return result;
}
