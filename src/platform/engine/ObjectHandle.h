// A reference to one life of a scene object. Pooled objects are reused: a handle taken before an
// object went back to the pool no longer resolves once the object is taken out again, and a handle
// to a destroyed object never resolves.
#pragma once

#include <cstdint>
#include <memory>

class GameObject;

struct ObjectLife {
    bool isAlive = true;
    std::uint32_t generation = 0;  // advanced each time the object is taken from the pool
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(GameObject* target, std::shared_ptr<ObjectLife> targetLife)
        : object(target), life(std::move(targetLife)), generation(life ? life->generation : 0) {}

    // The object, if it is still the same life; null otherwise.
    GameObject* Get() const {
        return life && life->isAlive && life->generation == generation ? object : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle& other) const {
        return object == other.object && generation == other.generation;
    }

private:
    GameObject* object = nullptr;
    std::shared_ptr<ObjectLife> life;
    std::uint32_t generation = 0;
};
