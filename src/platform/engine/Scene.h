// Owns the scene objects and runs their hooks in the engine's phases.
//
// Objects are created in batches: everything made between BeginBatch and EndBatch (a whole scene,
// or one instantiated template) is built without hooks, then every component of the batch gets
// Awake, then OnEnable, and Start before its first Update. Destruction is deferred to the end of
// the frame, so an object may destroy itself or others from inside any hook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // Creates an object. Outside a batch the object gets its hooks at once when it is complete:
    // call this inside BeginBatch/EndBatch (or Instantiate) to add components first.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    void BeginBatch();
    void EndBatch();

    // Builds a template (a builder that creates one root object and returns it) as one batch,
    // placed at the given pose, optionally under a parent.
    using Template = std::function<GameObject&(Scene&)>;
    GameObject& Instantiate(const Template& templ, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr,
                            bool startActive = true);

    // Marks the object and its descendants for destruction at the end of the frame.
    void Destroy(GameObject& object);

    // Destroys every root object not marked to survive, at once, then builds afresh.
    void Reload(const Builder& builder);

    // Whether frames of this scene are presented (drawn and shown). While not, the components
    // marked presentation-only sit out the Update and LateUpdate passes. A new scene presents.
    void SetPresenting(bool isPresenting);
    bool IsPresenting() const { return isPresenting; }

    // Engine phases.
    // These two are asked inline whether there is anything to do: most frames there is not.
    void RunStarts() {
        if (!startQueue.empty()) {
            RunQueuedStarts();
        }
    }
    void RunUpdates();
    void RunSequences();
    void RunLateUpdates();
    void FlushDestroyed() {
        if (!pendingDestroy.empty()) {
            FlushPendingDestroys();
        }
    }
    void ForEachActiveComponent(const std::function<void(Component&)>& visit);

    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<GameObject>>& GetObjects() const { return objects; }
    std::size_t ObjectCount() const { return objects.size(); }

    // Called by GameObject and Component.
    void RefreshComponent(Component& component);
    void RefreshHierarchy(GameObject& root, bool wasActive);
    void RegisterComponent(Component& component);
    bool IsInBatch() const { return batchDepth > 0; }
    // A sequence or delayed call was added: the component joins the sequence pass.
    void NoteTimers(Component& component);
    // The component went to sleep or woke, or was marked presentation-only: its pass bits follow.
    void RefreshUpdatePass(Component& component);

private:
    void RunQueuedStarts();
    void FlushPendingDestroys();
    void AwakeAndEnable(const std::vector<GameObject*>& batch);
    void RunAwake(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(const std::vector<GameObject*>& roots);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;

    // One bit per slot of `components`: the slots a pass visits, so that a pass costs what is
    // active in it, not every pooled or disabled component; and one bit per word of those, set
    // while the word has a bit set, so that the words with none are not even looked at.
    struct Bits {
        std::vector<std::uint64_t> words;
        std::vector<std::uint64_t> nonEmpty;
        std::size_t count = 0;  // bits set, kept by SetBit, so a pass knows its size at once
        // Counts the writes to the bits, so that a pass re-reads them only after a call that
        // wrote some: most calls write none, and then what the pass read still holds.
        std::uint64_t writes = 0;
    };
    static void SetBit(Bits& bits, std::size_t slot, bool isSet);
    // Every bit clear, with room for `slots`.
    static void ClearBits(Bits& bits, std::size_t slots);
    // Calls visit(slot) for every set bit in slot order, re-reading the bits after each call that
    // wrote to them, so that one set or cleared during the pass ahead of it counts, as in a walk
    // of every slot.
    template <class Visit>
    static void ForEachSet(const Bits& bits, Visit visit);
    // ForEachSet over the Update or LateUpdate bits, asking for each component's memory a few
    // slots ahead of its visit, so that a pass over a crowd does not wait for every one in turn.
    template <class Visit>
    void RunPass(const Bits& bits, Visit visit);
    // Puts the component's Update and LateUpdate bits in line with its state.
    void RefreshPasses(Component& component);
    void ClearPasses(std::size_t slot);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // every live component, in registration order
    Bits updateSlots;
    Bits lateUpdateSlots;
    Bits timerSlots;  // with sequences or delayed calls
    std::vector<Component*> startQueue;
    std::vector<GameObject*> batchObjects;
    std::vector<GameObject*> pendingDestroy;
    std::vector<GameObject*> refreshScratch;  // the subtrees being refreshed, innermost last
    int batchDepth = 0;
    bool hasNullComponents = false;
    bool isPresenting = true;
};
