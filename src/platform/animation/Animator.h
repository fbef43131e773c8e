// Animation state of an object: named parameters (triggers, booleans, integers) set by the game,
// a current state with the time spent in it, and a procedural motion that turns them into movement
// each frame. Content gives each animator its motion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

class Animator : public Component {
public:
    // The transform the motion poses each frame, if it is one other than the animator's own: it
    // is asked for ahead of the animator's turn in a pass over a crowd. Right after the
    // component's own fields, in a line the pass asks for.
    const Transform* posedTransform = nullptr;

    // What LateUpdate reads each frame (the state's time and epochs, and a small motion held
    // inline) fills one cache line of its own, so that with thousands of animators each costs
    // that line and the component's first.
    alignas(64) float stateTime = 0.0f;  // seconds in the current state
    float speed = 1.0f;                  // playback rate

private:
    unsigned triggerEpoch = 0;
    unsigned stateEpoch = 0;

public:
    // What a motion is: anything callable with the animator and the frame time. Held like a
    // std::function (made from a lambda, copied, tested, called, cleared with nullptr), and it
    // notices when it is given anything, so that the animator can tell whether a running motion
    // replaced or cleared itself without putting a marker in its place every frame. A callable
    // that copies as plain bytes and fits in InlineSize (a motion's own little state and the
    // pointers it writes through) is kept in the motion itself, with no block of its own; any
    // other is kept in a std::function of its own block, which a run moves aside as one pointer.
    class Motion {
    public:
        using Function = std::function<void(Animator&, float dt)>;
        static constexpr std::size_t InlineSize = 40;
        // Whether a callable of type F is kept inline rather than in a std::function.
        template <class F>
        static constexpr bool IsHeldInline =
            std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F> &&
            sizeof(F) <= InlineSize && alignof(F) <= alignof(std::max_align_t) && alignof(F) <= 8;

        Motion() = default;
        Motion(std::nullptr_t) {}  // converts like a std::function
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Motion> &&
                                                    std::is_invocable_v<F&, Animator&, float>>>
        Motion(F&& f) {  // converts like a std::function
            Set(std::forward<F>(f));
        }
        Motion(const Motion& other) { CopyFrom(other); }
        Motion(Motion&& other) noexcept { MoveFrom(other); }
        Motion& operator=(const Motion& other) {
            if (this != &other) {
                CopyFrom(other);
            }
            return *this;
        }
        Motion& operator=(Motion&& other) noexcept {
            if (this != &other) {
                MoveFrom(other);
            }
            return *this;
        }
        Motion& operator=(std::nullptr_t) {
            Clear();
            return *this;
        }
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Motion> &&
                                                    std::is_invocable_v<F&, Animator&, float>>>
        Motion& operator=(F&& f) {
            Set(std::forward<F>(f));
            return *this;
        }
        ~Motion() = default;

        // True while it holds something to run; also while its own run is under way and nothing
        // else was given to it meanwhile.
        explicit operator bool() const { return inlineRun != nullptr || function != nullptr; }
        // Runs it; a motion under way that calls its own field runs nothing.
        void operator()(Animator& animator, float dt) const {
            if (inlineRun != nullptr) {
                inlineRun(const_cast<unsigned char*>(inlineState), animator, dt);
            } else if (function != nullptr) {
                (*function)(animator, dt);
            }
        }

    private:
        friend class Animator;
        using InlineRun = void (*)(void* state, Animator& animator, float dt);
        template <class F>
        static void RunHeld(void* state, Animator& animator, float dt) {
            (*std::launder(static_cast<F*>(state)))(animator, dt);
        }
        static void Nothing(void* /*state*/, Animator& /*animator*/, float /*dt*/) {}
        // In the field while its motion runs moved aside; runs nothing, like Nothing, but a copy
        // of it is Nothing, so that only the field itself can be found still running.
        static void Running(void* /*state*/, Animator& /*animator*/, float /*dt*/) {}

        template <class F>
        void Set(F&& f) {
            using Held = std::decay_t<F>;
            if constexpr (std::is_pointer_v<Held>) {
                if (f == nullptr) {  // a null function pointer holds nothing, as in a std::function
                    Clear();
                    return;
                }
            }
            if constexpr (IsHeldInline<Held>) {
                function = nullptr;
                ::new (static_cast<void*>(inlineState)) Held(std::forward<F>(f));
                inlineRun = &RunHeld<Held>;
            } else {
                Function made(std::forward<F>(f));
                inlineRun = nullptr;
                // An empty std::function holds nothing: no block is kept for it.
                function = made ? std::make_unique<Function>(std::move(made)) : nullptr;
            }
        }
        void Clear() {
            inlineRun = nullptr;
            function = nullptr;
        }
        void CopyFrom(const Motion& other) {
            // A copy taken while it runs does nothing, as the field seemed to hold.
            if (other.inlineRun == &Running) {
                function = nullptr;
                inlineRun = &Nothing;
                return;
            }
            std::memcpy(inlineState, other.inlineState, InlineSize);
            function =
                other.function != nullptr ? std::make_unique<Function>(*other.function) : nullptr;
            inlineRun = other.inlineRun;
        }
        void MoveFrom(Motion& other) {
            if (other.inlineRun == &Running) {
                function = nullptr;
                inlineRun = &Nothing;
            } else {
                std::memcpy(inlineState, other.inlineState, InlineSize);
                function = std::move(other.function);
                inlineRun = other.inlineRun;
            }
            other.Clear();
        }
        // Runs it moved aside (the pointer to a std::function's block, a copy of the bytes of one
        // held inline), so that it may replace or clear itself: anything given to the field
        // meanwhile, even nothing, has the last word.
        void RunAside(Animator& animator, float dt);

        // Both in the line it starts: the call and the state of one held inline.
        InlineRun inlineRun = nullptr;  // null unless it holds a callable inline, or runs
        alignas(8) unsigned char inlineState[InlineSize] = {};
        std::unique_ptr<Function> function;  // a callable not held inline; null when none
    };

    // Called from LateUpdate with the scaled frame time times speed, after stateTime advanced.
    Motion motion;
    // The state entered whenever the animator is enabled (taken from the pool, shown again).
    std::string defaultState;

    // A parameter's place among this animator's parameters of its kind, made on first use and kept
    // for the animator's life. The calls by name look it up each time; a motion that runs every
    // frame keeps the id instead.
    struct ParameterId {
        std::uint32_t index = 0;
    };
    ParameterId TriggerId(const std::string& name);
    ParameterId BoolId(const std::string& name);
    ParameterId IntegerId(const std::string& name);

    // A trigger stays set until a motion consumes it or it is reset.
    void SetTrigger(const std::string& name) { SetTrigger(TriggerId(name)); }
    void SetTrigger(ParameterId id) {
        triggers[id.index].value = true;
        ++triggerEpoch;
    }
    // Advances whenever a trigger is set: a motion that consumed its triggers need not read them
    // again while it stays the same (nothing else sets one).
    unsigned GetTriggerEpoch() const { return triggerEpoch; }
    void ResetTrigger(const std::string& name);
    void ResetTrigger(ParameterId id) { triggers[id.index].value = false; }
    bool IsTriggerSet(const std::string& name) const;
    bool IsTriggerSet(ParameterId id) const { return triggers[id.index].value; }
    // True once after SetTrigger, and clears it.
    bool ConsumeTrigger(const std::string& name);
    bool ConsumeTrigger(ParameterId id) { return std::exchange(triggers[id.index].value, false); }

    void SetBool(const std::string& name, bool value) { SetBool(BoolId(name), value); }
    void SetBool(ParameterId id, bool value) { bools[id.index].value = value; }
    bool GetBool(const std::string& name) const;  // false when never set
    bool GetBool(ParameterId id) const { return bools[id.index].value; }
    void SetInteger(const std::string& name, int value) { SetInteger(IntegerId(name), value); }
    void SetInteger(ParameterId id, int value) { integers[id.index].value = value; }
    int GetInteger(const std::string& name) const;  // 0 when never set
    int GetInteger(ParameterId id) const { return integers[id.index].value; }

    // Enters a state: the current state = name, stateTime = 0.
    void Play(const std::string& state);
    // The state last entered; it changes only through Play (and enabling).
    const std::string& GetCurrentState() const { return currentState; }
    // Advances each time a state is entered (Play, or enabling): motions that keep their own
    // progress start over when it changes.
    unsigned GetStateEpoch() const { return stateEpoch; }

    // Enabling starts afresh: triggers cleared, defaultState entered. Booleans and integers stay.
    void OnEnable() override;
    void LateUpdate() override;
    void PrefetchForPass() const override;

private:
    template <class T>
    struct Parameter {
        std::string name;
        T value{};
    };
    std::vector<Parameter<bool>> triggers;
    std::vector<Parameter<bool>> bools;
    std::vector<Parameter<int>> integers;
    std::string currentState;
};
