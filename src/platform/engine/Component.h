// The base of every behaviour attached to a scene object.
//
// Order of the hooks, for every object of a scene as it is built, and for an object instantiated
// or spawned later:
//   1. Awake      once, after the whole batch of objects being built exists (every object of the
//                 scene, or every object of one instantiated template). Other objects can be found,
//                 but their Awake may not have run yet: publish yourself, read your own fields.
//   2. OnEnable   after every Awake of the batch; again each time the component or its object
//   becomes
//                 active (taken from the pool, shown again). Listen to events here.
//   3. Start      once, before the component's first Update, after every OnEnable of the batch. The
//                 whole scene is awake and enabled: read other managers here.
//   4. Update, then the sequence pass, then LateUpdate, each frame while active and enabled.
//   OnDisable     when the component or its object becomes inactive (returned to the pool, hidden,
//                 destroyed). Every sequence of the component ends, then every event it listens
//                 to through Listen is left.
//   OnDestroy     when the object is destroyed, at the end of the frame or on a scene reload.
// Hooks read Time::deltaTime, never the wall clock, for anything that counts game time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/ObjectHeap.h"
#include "platform/engine/Sequence.h"

class Collider;
class DebugGui;
class GameObject;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // Components live beside their objects, on the object heap (see ObjectHeap).
    PLINKWELL_OBJECT_HEAP_ALLOCATION

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const { return *ownTransform; }
    Scene& GetScene() const;

    bool IsEnabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, with its object active in the hierarchy, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return isEnableHooked; }

    // A component whose only effect is what a player sees (a pose, a sway, a particle, a bend in
    // the grass): while the engine presents no frames (a headless run) it is left out of the
    // Update and LateUpdate passes, and it rejoins them in its old place when frames are presented
    // again. Its other hooks run as always. Mark nothing that moves a collider or a body, raises an
    // event, calls a service or draws from the game's Random: the game must play the same.
    void SetPresentationOnly(bool isOnly);
    bool IsPresentationOnly() const { return isPresentationOnly; }

    // Lifecycle hooks (see the order above). A class that does not override Update or LateUpdate
    // is left out of that pass from its first frame on: an override never calls these.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Out of line, so that a pass calls every Update as it comes rather than first testing for
    // this one, which runs once per component at most.
    virtual void Update();
    virtual void LateUpdate();
    // Asks for the memory that this component's Update or LateUpdate reads beyond its own first
    // lines, a few visits ahead of its turn in the pass, so that a crowd's fetches overlap (see
    // Prefetch). Only a hint: it must change nothing. By default, its object's transform.
    virtual void PrefetchForPass() const;
    virtual void OnDestroy() {}
    // A rigid body of this object entered or left a trigger volume, or this trigger was entered.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // A touch began on a collider of this object (not over the interface).
    virtual void OnTapped() {}
    // The on-screen debug controls pass, in screen pixels.
    virtual void OnDebugGui(DebugGui& /*gui*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}
    virtual void OnApplicationQuit() {}

    // Joins the event until this component is next disabled or destroyed, or stops listening to
    // it. Listeners run in the order they joined, as with any Join.
    template <class... Args, class Handler>
    void Listen(Event<Args...>& event, Handler handler) {
        GetExtras().subscriptions.push_back(event.Subscribe(std::move(handler)));
    }
    template <class T, class... Args>
    void Listen(Event<Args...>& event, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>);
        GetExtras().subscriptions.push_back(event.Subscribe(static_cast<T*>(this), method));
    }
    // Leaves the event, if this component listens to it; other events are kept.
    void StopListening(const Subscription::Host& event);
    std::size_t ListeningCount() const { return extras ? extras->subscriptions.size() : 0; }

    // Timed sequences owned by this component.
    void StartSequence(Sequence sequence);
    void StopAllSequences();
    std::size_t RunningSequenceCount() const;

    // Delayed calls by method name; the names come from the class's GetInvokeTable.
    void Invoke(std::string_view methodName, float delaySeconds);
    void CancelInvoke(std::string_view methodName);
    void CancelInvoke();
    bool IsInvoking(std::string_view methodName) const;

    struct InvokeEntry {
        std::string_view name;
        std::function<void(Component&)> call;
    };
    using InvokeTable = std::vector<InvokeEntry>;

    // Builds a table for class T: MakeInvokeTable<T>({{"Name", &T::Name}, ...}).
    template <class T>
    static InvokeTable MakeInvokeTable(
        std::initializer_list<std::pair<std::string_view, void (T::*)()>> methods) {
        InvokeTable table;
        for (const auto& [name, method] : methods) {
            table.push_back({name, [m = method](Component& c) { (static_cast<T&>(c).*m)(); }});
        }
        return table;
    }

protected:
    // Override to make methods callable through Invoke.
    virtual const InvokeTable* GetInvokeTable() const { return nullptr; }

    // Takes this component out of the Update pass while it has nothing to do, or brings it back.
    // It keeps its place: woken, it runs among the others in the order it always had, and woken
    // during the pass by one ahead of it, it still runs in that pass.
    void SetUpdateAsleep(bool asleep);
    bool IsUpdateAsleep() const { return isUpdateAsleep; }
    // The same for the LateUpdate pass.
    void SetLateUpdateAsleep(bool asleep);

private:
    // Sets a flag that decides whether this component is in the Update and LateUpdate passes,
    // and puts it in or takes it out when the flag changes.
    void SetPassFlag(bool& flag, bool value);
    friend class GameObject;
    friend class Scene;

    struct RunningSequence {
        Sequence sequence;
        bool isCancelled = false;
    };
    struct PendingInvoke {
        std::string name;
        double dueAt = 0.0;
        long queuedFrame = 0;
        bool isCancelled = false;
    };

    void TickSequences();
    void TickInvokes();
    void SweepSequences();
    void LeaveEvents() {
        if (extras) {
            extras->subscriptions.clear();
        }
    }
    bool HasSequences() const { return extras && !extras->sequences.empty(); }
    bool HasInvokes() const { return extras && !extras->invokes.empty(); }

    GameObject* gameObject = nullptr;
    std::size_t sceneSlot = 0;  // its place in the scene's list, in registration order
    bool isEnabled = true;
    bool hasNoUpdate = false;
    bool hasNoLateUpdate = false;
    bool isUpdateAsleep = false;
    bool isLateUpdateAsleep = false;
    bool isPresentationOnly = false;
    bool hasAwoken = false;
    bool isEnableHooked = false;
    bool hasStarted = false;
    bool isQueuedForStart = false;
    bool isTickingSequences = false;
    unsigned stopEpoch = 0;
    // Its object's transform, kept beside the object so that the many reads of it every frame are
    // inline.
    Transform* ownTransform = nullptr;
    // What only some components have (sequences, delayed calls, the events they listen to) lives
    // in a block of its own, made on first use and kept for the component's life: the base then
    // takes 56 bytes, so that the passes' flags and a class's first fields share the first cache
    // line, and fields aligned to a line start at 64.
    struct Extras {
        std::vector<RunningSequence> sequences;
        std::vector<PendingInvoke> invokes;
        std::vector<Subscription> subscriptions;
    };
    std::unique_ptr<Extras> extras;
    Extras& GetExtras();
};
