#include "platform/engine/Scene.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "platform/engine/Prefetch.h"

Scene::~Scene() {
    // Run OnDisable and OnDestroy so that listeners leave the static events before they are freed.
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (object->transform.GetParent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    DestroyNow(roots);
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects.back();
    if (parent != nullptr) {
        object.transform.parent = parent;
        parent->children.push_back(&object.transform);
    }
    if (batchDepth > 0) {
        object.isUnderConstruction = true;
        batchObjects.push_back(&object);
    } else {
        AwakeAndEnable({&object});
    }
    return object;
}

void Scene::BeginBatch() {
    ++batchDepth;
}

void Scene::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) {
        return;
    }
    std::vector<GameObject*> batch;
    batch.swap(batchObjects);
    for (GameObject* object : batch) {
        object->isUnderConstruction = false;
    }
    AwakeAndEnable(batch);
}

GameObject& Scene::Instantiate(const Template& templ, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent, bool startActive) {
    BeginBatch();
    GameObject& root = templ(*this);
    if (parent != nullptr) {
        root.transform.SetParent(parent, false);
    }
    root.transform.SetPosition(position);
    root.transform.SetRotation(rotation);
    root.isActiveSelf = startActive;
    EndBatch();
    return root;
}

void Scene::AwakeAndEnable(const std::vector<GameObject*>& batch) {
    for (GameObject* object : batch) {
        if (object->IsDestroyed() || !object->IsActiveInHierarchy()) {
            continue;
        }
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            RunAwake(*object->components[i]);
        }
    }
    for (GameObject* object : batch) {
        if (object->IsDestroyed()) {
            continue;
        }
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            RefreshComponent(*object->components[i]);
        }
    }
}

void Scene::RunAwake(Component& component) {
    if (component.hasAwoken) {
        return;
    }
    component.hasAwoken = true;
    component.Awake();
}

[[gnu::always_inline]] inline void Scene::SetBit(Bits& bits, std::size_t slot, bool isSet) {
    const std::size_t word = slot / 64;
    if (word >= bits.words.size()) {
        if (!isSet) {
            return;
        }
        bits.words.resize(word + 1, 0);
        bits.nonEmpty.resize(word / 64 + 1, 0);
    }
    const std::uint64_t mask = std::uint64_t{1} << (slot % 64);
    std::uint64_t& held = bits.words[word];
    if (((held & mask) != 0) == isSet) {
        return;  // as it was: a pass has nothing to read again
    }
    ++bits.writes;
    held ^= mask;
    bits.count = isSet ? bits.count + 1 : bits.count - 1;
    const std::uint64_t wordMask = std::uint64_t{1} << (word % 64);
    std::uint64_t& group = bits.nonEmpty[word / 64];
    group = held != 0 ? group | wordMask : group & ~wordMask;
}

void Scene::ClearBits(Bits& bits, std::size_t slots) {
    ++bits.writes;
    bits.words.assign(slots / 64 + 1, 0);
    bits.nonEmpty.assign(bits.words.size() / 64 + 1, 0);
    bits.count = 0;
}

template <class Visit>
void Scene::ForEachSet(const Bits& bits, Visit visit) {
    std::size_t word = 0;
    while (word / 64 < bits.nonEmpty.size()) {
        // The words at or after this one in its group with a bit set, as the words are now, and
        // kept while no call writes to the bits: then the next such word is the next bit of it.
        const std::uint64_t seen = bits.writes;
        std::uint64_t ahead = bits.nonEmpty[word / 64] & (~std::uint64_t{0} << (word % 64));
        if (ahead == 0) {
            word = (word / 64 + 1) * 64;
            continue;
        }
        do {
            word = word / 64 * 64 + static_cast<std::size_t>(std::countr_zero(ahead));
            std::uint64_t pending = bits.words[word];
            while (pending != 0) {
                const int bit = std::countr_zero(pending);
                const std::uint64_t before = bits.writes;
                visit(word * 64 + static_cast<std::size_t>(bit));
                // The bits above this one as they are now (none above the last: 2 << 63 wraps to
                // 0, so the mask is empty); with no write, those left of what was read.
                if (bits.writes == before) {
                    pending &= pending - 1;
                } else {
                    pending = word < bits.words.size()
                                  ? bits.words[word] & ~((std::uint64_t{2} << bit) - 1)
                                  : 0;
                }
            }
            ++word;
            ahead &= ahead - 1;
        } while (ahead != 0 && bits.writes == seen);
    }
}

namespace {

// The first set bit at or after `from`, or the end of the bits when there is none.
std::size_t NextSet(const std::vector<std::uint64_t>& bits, std::size_t from) {
    std::size_t word = from / 64;
    if (word >= bits.size()) {
        return bits.size() * 64;
    }
    std::uint64_t pending = bits[word] & (~std::uint64_t{0} << (from % 64));
    while (pending == 0) {
        if (++word >= bits.size()) {
            return bits.size() * 64;
        }
        pending = bits[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(pending));
}

// How many visits ahead a component, then what it reaches through its fields, are asked for:
// about as many updates as one fetch from memory takes.
constexpr int ComponentsAhead = 16;
constexpr int ReachAhead = 8;
// A pass that visits fewer reads a few hundred kilobytes at most, which stay in the cache from one
// frame to the next: asking for them would only cost the asking.
constexpr std::size_t CrowdVisits = 512;

}  // namespace

template <class Visit>
void Scene::RunPass(const Bits& bits, Visit visit) {
    // A pass over a crowd reads, for each component, its first line and the next, where its
    // class's own per-frame fields start (the base takes 56 bytes, so one aligned to a line is at
    // 64), and what it reaches through them (its object's transform, unless it says otherwise):
    // each is asked for ahead, the component first, since the rest is found through it. These are
    // only hints: a slot the pass skips after all costs a fetch.
    if (bits.count < CrowdVisits) {
        ForEachSet(bits, visit);
        return;
    }
    const std::size_t end = bits.words.size() * 64;
    const auto askComponent = [this](std::size_t slot) {
        if (slot < components.size() && components[slot] != nullptr) {
            const char* at = reinterpret_cast<const char*>(components[slot]);
            Prefetch(at);
            Prefetch(at + 64);
        }
    };
    const auto askReach = [this](std::size_t slot) {
        if (slot < components.size() && components[slot] != nullptr) {
            components[slot]->PrefetchForPass();
        }
    };
    std::size_t componentAhead = NextSet(bits.words, 0);
    for (int i = 0; i < ComponentsAhead && componentAhead < end; ++i) {
        askComponent(componentAhead);
        componentAhead = NextSet(bits.words, componentAhead + 1);
    }
    std::size_t reachAhead = NextSet(bits.words, 0);
    for (int i = 0; i < ReachAhead && reachAhead < end; ++i) {
        askReach(reachAhead);
        reachAhead = NextSet(bits.words, reachAhead + 1);
    }
    ForEachSet(bits, [&](std::size_t slot) {
        // A cursor that the pass overtook (bits cleared ahead of it) starts again past this slot.
        if (componentAhead <= slot) {
            componentAhead = NextSet(bits.words, slot + 1);
        }
        if (componentAhead < end) {
            askComponent(componentAhead);
            componentAhead = NextSet(bits.words, componentAhead + 1);
        }
        if (reachAhead <= slot) {
            reachAhead = NextSet(bits.words, slot + 1);
        }
        if (reachAhead < end) {
            askReach(reachAhead);
            reachAhead = NextSet(bits.words, reachAhead + 1);
        }
        visit(slot);
    });
}

void Scene::RefreshPasses(Component& component) {
    const bool isRunning = component.isEnableHooked && component.hasStarted &&
                           (isPresenting || !component.isPresentationOnly);
    SetBit(updateSlots, component.sceneSlot,
           isRunning && !component.hasNoUpdate && !component.isUpdateAsleep);
    SetBit(lateUpdateSlots, component.sceneSlot,
           isRunning && !component.hasNoLateUpdate && !component.isLateUpdateAsleep);
}

void Scene::ClearPasses(std::size_t slot) {
    SetBit(updateSlots, slot, false);
    SetBit(lateUpdateSlots, slot, false);
    SetBit(timerSlots, slot, false);
}

void Scene::NoteTimers(Component& component) {
    if (component.sceneSlot < components.size() && components[component.sceneSlot] == &component) {
        SetBit(timerSlots, component.sceneSlot, true);
    }
}

void Scene::RefreshUpdatePass(Component& component) {
    if (component.sceneSlot < components.size() && components[component.sceneSlot] == &component) {
        RefreshPasses(component);
    }
}

void Scene::SetPresenting(bool presenting) {
    if (isPresenting == presenting) {
        return;
    }
    isPresenting = presenting;
    for (Component* component : components) {
        if (component != nullptr && component->isPresentationOnly) {
            RefreshPasses(*component);
        }
    }
}

void Scene::RegisterComponent(Component& component) {
    component.sceneSlot = components.size();
    components.push_back(&component);
    if (component.HasSequences() || component.HasInvokes()) {
        SetBit(timerSlots, component.sceneSlot, true);
    }
    if (!component.gameObject->isUnderConstruction) {
        if (component.gameObject->IsActiveInHierarchy()) {
            RunAwake(component);
        }
        RefreshComponent(component);
    }
}

void Scene::RefreshComponent(Component& component) {
    GameObject& object = *component.gameObject;
    if (object.isUnderConstruction) {
        return;
    }
    const bool isActive = object.IsActiveInHierarchy() && !object.isPendingDestroy;
    if (isActive && !component.hasAwoken) {
        RunAwake(component);
    }
    const bool shouldBeEnabled = isActive && component.isEnabled;
    if (shouldBeEnabled && !component.isEnableHooked) {
        component.isEnableHooked = true;
        if (!component.hasStarted && !component.isQueuedForStart) {
            component.isQueuedForStart = true;
            startQueue.push_back(&component);
        }
        RefreshPasses(component);
        component.OnEnable();
    } else if (!shouldBeEnabled && component.isEnableHooked) {
        component.isEnableHooked = false;
        RefreshPasses(component);
        component.StopAllSequences();
        component.OnDisable();
        component.LeaveEvents();
    }
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.transform.GetChildren()) {
        CollectSubtree(child->GetGameObject(), out);
    }
}

void Scene::RefreshHierarchy(GameObject& root, bool wasActive) {
    if (root.isUnderConstruction || root.IsActiveInHierarchy() == wasActive) {
        return;
    }
    // The subtree goes on the end of one list kept for every refresh, read by place: a hook may
    // set another object active, whose refresh adds its own subtree after this one (the list may
    // move) and takes it off again before this one carries on.
    const std::size_t first = refreshScratch.size();
    struct Restore {
        std::vector<GameObject*>& list;
        std::size_t size;
        ~Restore() { list.resize(size); }
    } restore{refreshScratch, first};
    CollectSubtree(root, refreshScratch);
    const std::size_t end = refreshScratch.size();
    if (!wasActive) {
        for (std::size_t place = first; place < end; ++place) {
            GameObject* object = refreshScratch[place];
            if (object->IsActiveInHierarchy()) {
                for (std::size_t i = 0; i < object->components.size(); ++i) {
                    RunAwake(*object->components[i]);
                }
            }
        }
    }
    for (std::size_t place = first; place < end; ++place) {
        GameObject* object = refreshScratch[place];
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            RefreshComponent(*object->components[i]);
        }
    }
}

void Scene::Destroy(GameObject& object) {
    if (object.isPendingDestroy) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree) {
        member->isPendingDestroy = true;
    }
    pendingDestroy.push_back(&object);
}

void Scene::DestroyNow(GameObject& root) {
    DestroyNow(std::vector<GameObject*>{&root});
}

void Scene::DestroyNow(const std::vector<GameObject*>& roots) {
    // Every doomed object is disabled, then every one destroyed, and only then is anything freed:
    // a component leaving an event of another doomed object (a droplet leaving its path's change
    // notification) finds that object still there.
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots) {
        CollectSubtree(*root, doomed);
    }
    for (GameObject* object : doomed) {
        object->isPendingDestroy = true;
    }
    for (GameObject* object : doomed) {
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            Component& component = *object->components[i];
            if (component.isEnableHooked) {
                component.isEnableHooked = false;
                RefreshPasses(component);
                component.StopAllSequences();
                component.OnDisable();
                component.LeaveEvents();
            }
        }
    }
    for (GameObject* object : doomed) {
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            if (object->components[i]->hasAwoken) {
                object->components[i]->OnDestroy();
            }
        }
    }
    std::unordered_set<const GameObject*> dyingObjects(doomed.begin(), doomed.end());
    for (GameObject* root : roots) {
        Transform* parent = root->transform.GetParent();
        if (parent != nullptr && dyingObjects.count(&parent->GetGameObject()) == 0) {
            std::erase(parent->children, &root->transform);
            root->transform.parent = nullptr;
        }
    }
    std::unordered_set<const Component*> dying;
    for (GameObject* object : doomed) {
        object->life->isAlive = false;
        for (const auto& component : object->components) {
            dying.insert(component.get());
        }
    }
    for (const Component* component : dying) {
        const std::size_t slot = component->sceneSlot;
        if (slot < components.size() && components[slot] == component) {
            components[slot] = nullptr;
            ClearPasses(slot);
            hasNullComponents = true;
        }
    }
    std::erase_if(startQueue, [&](Component* c) { return dying.count(c) != 0; });
    std::erase_if(batchObjects, [&](GameObject* o) { return dyingObjects.count(o) != 0; });
    std::erase_if(objects, [&](const std::unique_ptr<GameObject>& o) {
        return dyingObjects.count(o.get()) != 0;
    });
}

void Scene::FlushPendingDestroys() {
    while (!pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy);
        // Roots inside another doomed root's subtree go with it.
        std::unordered_set<const GameObject*> requested(batch.begin(), batch.end());
        std::vector<GameObject*> roots;
        for (GameObject* object : batch) {
            bool isInsideAnother = false;
            for (Transform* t = object->transform.GetParent(); t != nullptr; t = t->GetParent()) {
                if (requested.count(&t->GetGameObject()) != 0) {
                    isInsideAnother = true;
                    break;
                }
            }
            if (!isInsideAnother && std::find(roots.begin(), roots.end(), object) == roots.end()) {
                roots.push_back(object);
            }
        }
        DestroyNow(roots);
    }
    if (hasNullComponents) {
        std::erase(components, nullptr);
        hasNullComponents = false;
        ClearBits(updateSlots, components.size());
        ClearBits(lateUpdateSlots, components.size());
        ClearBits(timerSlots, components.size());
        for (std::size_t slot = 0; slot < components.size(); ++slot) {
            Component& component = *components[slot];
            component.sceneSlot = slot;
            RefreshPasses(component);
            SetBit(timerSlots, slot, component.HasSequences() || component.HasInvokes());
        }
    }
}

void Scene::Reload(const Builder& builder) {
    FlushDestroyed();
    std::vector<GameObject*> doomed;
    for (const auto& object : objects) {
        if (object->transform.GetParent() == nullptr && !object->isSurvivor) {
            doomed.push_back(object.get());
        }
    }
    DestroyNow(doomed);
    FlushDestroyed();
    BeginBatch();
    builder(*this);
    EndBatch();
}

void Scene::RunQueuedStarts() {
    // Objects made inside Start queue up for the next frame's pass, like any later object.
    std::vector<Component*> queue;
    queue.swap(startQueue);
    for (Component* component : queue) {
        component->isQueuedForStart = false;
        if (component->isEnableHooked && !component->hasStarted) {
            component->hasStarted = true;
            RefreshPasses(*component);
            component->Start();
        }
    }
}

void Scene::RunUpdates() {
    // A set bit is a live component that is enabled, started and awake: RefreshPasses sets it only
    // so, and every change of those, a freed slot included, clears it at once.
    RunPass(updateSlots, [this](std::size_t slot) {
        Component* component = components[slot];
        component->Update();
        if (component->hasNoUpdate && components[slot] == component) {
            SetBit(updateSlots, slot, false);
        }
    });
}

void Scene::RunSequences() {
    ForEachSet(timerSlots, [this](std::size_t slot) {
        Component* component = components[slot];
        if (component == nullptr) {
            return;
        }
        if (component->HasSequences() && component->isEnableHooked) {
            component->TickSequences();
        }
        // A sequence may have destroyed this component's object; it is only freed at the flush.
        if (components[slot] != nullptr && components[slot]->HasInvokes()) {
            components[slot]->TickInvokes();
        }
        if (components[slot] == component && !component->HasSequences() &&
            !component->HasInvokes()) {
            SetBit(timerSlots, slot, false);
        }
    });
}

void Scene::RunLateUpdates() {
    RunPass(lateUpdateSlots, [this](std::size_t slot) {  // as in RunUpdates
        Component* component = components[slot];
        component->LateUpdate();
        if (component->hasNoLateUpdate && components[slot] == component) {
            SetBit(lateUpdateSlots, slot, false);
        }
    });
}

void Scene::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i];
        if (component != nullptr && component->isEnableHooked) {
            visit(*component);
        }
    }
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& object : objects) {
        if (object->name == name && !object->IsDestroyed()) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects) {
        if (object->tag == tag && !object->IsDestroyed()) {
            found.push_back(object.get());
        }
    }
    return found;
}
