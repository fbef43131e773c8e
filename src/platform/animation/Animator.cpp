/*
 * Keeps an animator's named parameters and current state, and runs its motion once per LateUpdate.
 * Parameters live in one list per kind; setters and id lookups by name add a missing one, while
 * reads by name return a default and add nothing. Entries are not removed, so an id stays a valid
 * index, but only into the list it came from. The motion may consume triggers, call Play or
 * replace itself while it runs.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Prefetch.h"
#include "platform/engine/Time.h"

namespace {

template <class List>
auto FindParameter(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(),
                        [&name](const auto& parameter) { return parameter.name == name; });
}

template <class List>
Animator::ParameterId IdIn(List& list, const std::string& name) {
    auto found = FindParameter(list, name);
    if (found == list.end()) {
        // The new entry goes at the end and its index is the id: with two entries present, a new
        // name gets 2.
        list.push_back({name, {}});
        return {static_cast<std::uint32_t>(list.size() - 1)};
    }
    return {static_cast<std::uint32_t>(found - list.begin())};
}

template <class T, class List>
T Read(const List& list, const std::string& name) {
    auto found = FindParameter(list, name);
    return found != list.end() ? found->value : T{};
}

}  // namespace

Animator::ParameterId Animator::TriggerId(const std::string& name) {
    return IdIn(triggers, name);
}

Animator::ParameterId Animator::BoolId(const std::string& name) {
    return IdIn(bools, name);
}

Animator::ParameterId Animator::IntegerId(const std::string& name) {
    return IdIn(integers, name);
}

void Animator::ResetTrigger(const std::string& name) {
    auto found = FindParameter(triggers, name);
    if (found != triggers.end()) {
        found->value = false;
    }
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return Read<bool>(triggers, name);
}

bool Animator::ConsumeTrigger(const std::string& name) {
    auto found = FindParameter(triggers, name);
    return found != triggers.end() && std::exchange(found->value, false);
}

bool Animator::GetBool(const std::string& name) const {
    return Read<bool>(bools, name);
}

int Animator::GetInteger(const std::string& name) const {
    return Read<int>(integers, name);
}

void Animator::Play(const std::string& state) {
    currentState = state;
    stateTime = 0.0f;
    // Advances even when the same state is entered again, so a motion can notice the restart.
    ++stateEpoch;
}

void Animator::OnEnable() {
    // A pooled object comes out with no triggers left over from its last life.
    for (auto& trigger : triggers) {
        trigger.value = false;
    }
    Play(defaultState);
}

void Animator::LateUpdate() {
    const float dt = Time::deltaTime * speed;
    // Time moves before the motion runs, so a Play inside the motion leaves stateTime at 0 until
    // the next LateUpdate.
    stateTime += dt;
    motion.RunAside(*this, dt);
}

void Animator::PrefetchForPass() const {
    if (posedTransform != nullptr) {
        Prefetch(posedTransform);
    } else {
        Component::PrefetchForPass();
    }
}

[[gnu::always_inline]] inline void Animator::Motion::RunAside(Animator& animator, float dt) {
    if (inlineRun != nullptr) {
        const InlineRun run = inlineRun;
        alignas(8) unsigned char state[InlineSize];
        // The run uses a copy, because a motion that replaces itself may write new bytes into
        // inlineState.
        std::memcpy(state, inlineState, InlineSize);
        inlineRun = &Running;
        run(state, animator, dt);
        // Still Running means nothing was assigned meanwhile; the copy goes back with whatever the
        // run changed in it, ready for the next frame.
        if (inlineRun == &Running) {
            std::memcpy(inlineState, state, InlineSize);
            inlineRun = run;
        }
    } else if (function != nullptr) {
        std::unique_ptr<Function> running = std::move(function);
        inlineRun = &Running;
        (*running)(animator, dt);
        // If the motion was replaced or cleared, the old callable stays in running and is freed
        // only after its call has returned.
        if (inlineRun == &Running) {
            inlineRun = nullptr;
            function = std::move(running);
        }
    }
}
