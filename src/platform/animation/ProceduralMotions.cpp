/*
 * Builds closures that write a target's local scale once per call. Bulge, Pulse and Pop first
 * compare the animator's state epoch with the one they last saw and, if it changed, put back the
 * scale at rest. Bulge and Pop then look at their trigger. Time is advanced last, and the new
 * scale is worked out from the stored scale at rest, not from the current one, so errors do not
 * build up from frame to frame.
 */
#include "platform/animation/ProceduralMotions.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/engine/GameObject.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Progress of a one-shot movement, restarted by its trigger and abandoned on a state change.
struct OneShot {
    glm::vec3 restScale{1.0f};
    float elapsed = 0.0f;
    unsigned epoch = 0;
    bool isRunning = false;
    // Set by Pop alone: the target has shrunk to zero and waits for a new state epoch.
    bool hasFinished = false;
    // The animator and its trigger epoch when the trigger was last consumed.
    const Animator* watched = nullptr;
    unsigned triggerEpoch = 0;
};

// ConsumeTrigger, looking the trigger up by name only when a trigger was set on the animator
// since the last look: until then it is still clear, as that look left it (only SetTrigger sets
// one, and it advances the epoch). An idle spawner's bulge runs every frame.
bool ConsumeIfSet(Animator& animator, const std::string& trigger, OneShot& state) {
    // The animator is compared as well, since equal epochs of two animators say nothing about each
    // other.
    if (state.watched == &animator && state.triggerEpoch == animator.GetTriggerEpoch()) {
        return false;
    }
    state.watched = &animator;
    state.triggerEpoch = animator.GetTriggerEpoch();
    return animator.ConsumeTrigger(trigger);
}

}  // namespace

Animator::Motion Motions::Bulge(GameObject& target, std::string trigger, float peak,
                                float seconds) {
    // The state sits behind a shared pointer because the lambda is not mutable; copies of the
    // motion therefore share one movement.
    auto state = std::make_shared<OneShot>();
    GameObject* object = &target;
    return
        [state, object, trigger = std::move(trigger), peak, seconds](Animator& animator, float dt) {
            Transform& transform = object->transform;
            if (state->epoch != animator.GetStateEpoch()) {
                state->epoch = animator.GetStateEpoch();
                if (state->isRunning) {
                    transform.localScale = state->restScale;
                    state->isRunning = false;
                }
            }
            if (ConsumeIfSet(animator, trigger, *state)) {
                if (!state->isRunning) {
                    // Read only when no bulge is running. Otherwise a restart at the height of a
                    // 1.3 bulge would take 1.3 as the scale at rest and swell to 1.69.
                    state->restScale = transform.localScale;
                }
                state->isRunning = true;
                state->elapsed = 0.0f;
            }
            if (!state->isRunning) {
                return;
            }
            state->elapsed += dt;
            // Written as a negation so that zero, negative and NaN durations end here, before the
            // division below.
            if (!(seconds > 0.0f) || state->elapsed >= seconds) {
                transform.localScale = state->restScale;
                state->isRunning = false;
                return;
            }
            // Half a sine: swells smoothly to the peak at mid-time and settles back.
            const float swell = std::sin(kPi * state->elapsed / seconds);
            // With peak 1.3 and 0.4 seconds, elapsed 0.1 gives a swell of 0.707 and a factor of
            // about 1.21.
            transform.localScale = state->restScale * (1.0f + (peak - 1.0f) * swell);
        };
}

Animator::Motion Motions::Pulse(GameObject& target, float amplitude, float periodSeconds) {
    struct PulseState {
        glm::vec3 restScale{1.0f};
        float phase = 0.0f;
        unsigned epoch = 0;
        bool hasRest = false;
    };
    auto state = std::make_shared<PulseState>();
    GameObject* object = &target;
    return [state, object, amplitude, periodSeconds](Animator& animator, float dt) {
        Transform& transform = object->transform;
        if (!state->hasRest || state->epoch != animator.GetStateEpoch()) {
            // The old scale goes back before it is read again, or a half-finished breath would
            // become the new scale at rest.
            if (state->hasRest) {
                transform.localScale = state->restScale;
            }
            state->restScale = transform.localScale;
            state->hasRest = true;
            state->epoch = animator.GetStateEpoch();
            state->phase = 0.0f;
        }
        if (!(periodSeconds > 0.0f)) {
            return;
        }
        // The phase is a fraction of a cycle, so it stays small however long the motion runs. With
        // a period of 1.2, a dt of 0.3 adds 0.25, the top of the sine.
        state->phase = std::fmod(state->phase + dt / periodSeconds, 1.0f);
        transform.localScale =
            state->restScale * (1.0f + amplitude * std::sin(2.0f * kPi * state->phase));
    };
}

Animator::Motion Motions::Pop(GameObject& target, std::string trigger, float peak, float seconds) {
    auto state = std::make_shared<OneShot>();
    GameObject* object = &target;
    return [state, object, trigger = std::move(trigger), peak, seconds](Animator& animator,
                                                                        float dt) {
        Transform& transform = object->transform;
        if (state->epoch != animator.GetStateEpoch()) {
            state->epoch = animator.GetStateEpoch();
            if (state->isRunning || state->hasFinished) {
                transform.localScale = state->restScale;
            }
            state->isRunning = false;
            state->hasFinished = false;
        }
        // ConsumeIfSet stands first so that a trigger set during or after a pop is still used up,
        // and does not start another one in the next state.
        if (ConsumeIfSet(animator, trigger, *state) && !state->isRunning && !state->hasFinished) {
            state->restScale = transform.localScale;
            state->isRunning = true;
            state->elapsed = 0.0f;
        }
        if (!state->isRunning) {
            return;
        }
        state->elapsed += dt;
        // A duration that is not positive gives 1, so the pop finishes in the frame that starts
        // it.
        const float t = seconds > 0.0f ? state->elapsed / seconds : 1.0f;
        if (t >= 1.0f) {
            transform.localScale = glm::vec3(0.0f);
            state->isRunning = false;
            state->hasFinished = true;
            return;
        }
        // Puffs up over the first third, then collapses.
        constexpr float kPuff = 1.0f / 3.0f;
        // Both branches meet at the peak. With peak 1.2, t = 1/6 gives 1.1, t = 1/3 gives 1.2 and
        // t = 2/3 gives 0.6.
        const float factor = t < kPuff ? 1.0f + (peak - 1.0f) * (t / kPuff)
                                       : peak * (1.0f - (t - kPuff) / (1.0f - kPuff));
        transform.localScale = state->restScale * factor;
    };
}

Animator::Motion Motions::Combine(std::vector<Animator::Motion> motions) {
    return [motions = std::move(motions)](Animator& animator, float dt) {
        // When two motions write the same scale in a frame, the later one in the list stands.
        for (const Animator::Motion& motion : motions) {
            if (motion) {
                motion(animator, dt);
            }
        }
    };
}
