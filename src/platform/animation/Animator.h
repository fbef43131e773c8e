// Animation state of an object: named parameters (triggers, booleans, integers) set by the game,
// a current state with the time spent in it, and a procedural motion that turns them into movement
// each frame. Content gives each animator its motion.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

class Animator : public Component {
public:
    // What a motion is: anything callable with the animator and the frame time. Held like a
    // std::function (made from a lambda, copied, tested, called, cleared with nullptr), and it
    // notices when it is given anything, so that the animator can tell whether a running motion
    // replaced or cleared itself without putting a marker in its place every frame.
    class Motion {
    public:
        using Function = std::function<void(Animator&, float dt)>;

        Motion() = default;
        Motion(std::nullptr_t) {}  // converts like a std::function
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Motion> &&
                                                    std::is_invocable_v<F&, Animator&, float>>>
        Motion(F&& f) : function(std::forward<F>(f)) {}  // converts like a std::function
        Motion(const Motion& other) : function(other.FunctionOf()) {}
        Motion(Motion&& other) noexcept : function(std::move(other).TakeFunction()) {}
        Motion& operator=(const Motion& other) {
            if (this != &other) {
                Set(other.FunctionOf());
            }
            return *this;
        }
        Motion& operator=(Motion&& other) noexcept {
            if (this != &other) {
                Set(std::move(other).TakeFunction());
            }
            return *this;
        }
        Motion& operator=(std::nullptr_t) {
            Set(nullptr);
            return *this;
        }
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Motion> &&
                                                    std::is_invocable_v<F&, Animator&, float>>>
        Motion& operator=(F&& f) {
            Set(Function(std::forward<F>(f)));
            return *this;
        }
        ~Motion() = default;

        // True while it holds something to run; also while its own run is under way and nothing
        // else was given to it meanwhile.
        explicit operator bool() const { return isRunning || static_cast<bool>(function); }
        // Runs it; a motion under way that calls its own field runs nothing.
        void operator()(Animator& animator, float dt) const {
            if (!isRunning) {
                function(animator, dt);
            }
        }

    private:
        friend class Animator;
        static void Nothing(Animator& /*animator*/, float /*dt*/) {}
        // A copy taken while it runs does nothing, as the field seemed to hold.
        Function FunctionOf() const { return isRunning ? Function(&Nothing) : function; }
        Function TakeFunction() && {
            Function taken = isRunning ? Function(&Nothing) : std::move(function);
            function = nullptr;
            isRunning = false;
            return taken;
        }
        void Set(Function f) {
            function = std::move(f);
            isRunning = false;
        }

        Function function;
        // Set while LateUpdate runs the function, moved out of here; anything given clears it.
        bool isRunning = false;
    };

    // Called from LateUpdate with the scaled frame time times speed, after stateTime advanced.
    Motion motion;
    // The state entered whenever the animator is enabled (taken from the pool, shown again).
    std::string defaultState;
    std::string currentState;
    float stateTime = 0.0f;  // seconds in currentState
    float speed = 1.0f;      // playback rate

private:
    // Beside the state a motion reads every frame, in the same cache line.
    unsigned triggerEpoch = 0;

public:
    // A parameter's place among this animator's parameters of its kind, made on first use and kept
    // for the animator's life. The calls by name look it up each time; a motion that runs every
    // frame keeps the id instead.
    struct ParameterId {
        std::size_t index = 0;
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

    // Enters a state: currentState = name, stateTime = 0.
    void Play(const std::string& state);
    // Advances each time a state is entered (Play, or enabling): motions that keep their own
    // progress start over when it changes.
    unsigned GetStateEpoch() const { return stateEpoch; }

    // Enabling starts afresh: triggers cleared, defaultState entered. Booleans and integers stay.
    void OnEnable() override;
    void LateUpdate() override;

private:
    template <class T>
    struct Parameter {
        std::string name;
        T value{};
    };
    std::vector<Parameter<bool>> triggers;
    std::vector<Parameter<bool>> bools;
    std::vector<Parameter<int>> integers;
    unsigned stateEpoch = 0;
};
