/*
 * Holds the parts of a component that work with the scene's passes: the flags that decide which
 * passes it is in, its timed sequences and its calls delayed by name. A flag is stored first and
 * the scene told afterwards. StartSequence and Invoke put work in the Extras block and call
 * NoteTimers; TickSequences and TickInvokes later run what is due. Cancelling only marks an entry,
 * and a sweep erases marked entries once no loop is walking the list.
 */
#include "platform/engine/Component.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefetch.h"
#include "platform/engine/Scene.h"

// Being called at all shows that the class has no override, so the call itself records it.
void Component::Update() {
    hasNoUpdate = true;
}

void Component::LateUpdate() {
    hasNoLateUpdate = true;
}

void Component::PrefetchForPass() const {
    Prefetch(ownTransform);
}

Scene& Component::GetScene() const {
    return gameObject->GetScene();
}

Component::Extras& Component::GetExtras() {
    if (!extras) {
        extras = std::make_unique<Extras>();
    }
    return *extras;
}

void Component::SetEnabled(bool enabled) {
    if (isEnabled == enabled) {
        return;
    }
    isEnabled = enabled;
    gameObject->GetScene().RefreshComponent(*this);
}

void Component::SetUpdateAsleep(bool asleep) {
    SetPassFlag(isUpdateAsleep, asleep);
}

void Component::SetLateUpdateAsleep(bool asleep) {
    SetPassFlag(isLateUpdateAsleep, asleep);
}

void Component::SetPresentationOnly(bool isOnly) {
    SetPassFlag(isPresentationOnly, isOnly);
}

void Component::SetPassFlag(bool& flag, bool value) {
    if (flag == value) {
        return;
    }
    flag = value;
    // Before the component has an object the flag is only stored. SetEnabled makes no such test
    // and needs the object.
    if (gameObject != nullptr) {
        gameObject->GetScene().RefreshUpdatePass(*this);
    }
}

void Component::StartSequence(Sequence sequence) {
    // While hasAwoken is unset a sequence is let through, although isEnableHooked may be false
    // too.
    if (hasAwoken && !isEnableHooked) {
        // An inactive component runs no sequences; this one would end at once.
        return;
    }
    // Runs at once up to its first wait. If it disables its own component meanwhile, it ends there.
    const bool wasTicking = isTickingSequences;
    // The new sequence is not in the list yet, so StopAllSequences cannot mark it. If the count
    // moves during Resume, say from 3 to 4, the sequence was stopped and is dropped instead of
    // stored.
    const unsigned epoch = stopEpoch;
    isTickingSequences = true;
    sequence.Resume();
    // Restored rather than cleared: when a running sequence starts this one, TickSequences is
    // still walking the list and the sweep must wait for it.
    isTickingSequences = wasTicking;
    if (sequence.IsDone() || epoch != stopEpoch) {
        if (!isTickingSequences) {
            SweepSequences();
        }
        return;
    }
    GetExtras().sequences.push_back({std::move(sequence), false});
    gameObject->GetScene().NoteTimers(*this);
}

void Component::StopListening(const Subscription::Host& event) {
    if (extras) {
        std::erase_if(extras->subscriptions,
                      [&event](const Subscription& s) { return s.IsIn(event); });
    }
}

// May be called from inside a running sequence, so entries are marked and erased only when no tick
// is under way.
void Component::StopAllSequences() {
    ++stopEpoch;
    if (extras) {
        for (auto& running : extras->sequences) {
            running.isCancelled = true;
        }
    }
    if (!isTickingSequences) {
        SweepSequences();
    }
}

std::size_t Component::RunningSequenceCount() const {
    if (!extras) {
        return 0;
    }
    const std::vector<RunningSequence>& sequences = extras->sequences;
    return static_cast<std::size_t>(std::count_if(
        sequences.begin(), sequences.end(),
        [](const RunningSequence& r) { return !r.isCancelled && !r.sequence.IsDone(); }));
}

void Component::TickSequences() {
    if (!extras) {
        return;
    }
    std::vector<RunningSequence>& sequences = extras->sequences;
    isTickingSequences = true;
    // Goes by index and reads the size anew each time, because a resumed sequence may append
    // others and move the vector's storage. Those appended are reached in this same pass.
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (!sequences[i].isCancelled && sequences[i].sequence.IsReady()) {
            // Move the coroutine out while it runs: it may start more sequences on this component.
            Sequence running = std::move(sequences[i].sequence);
            running.Resume();
            // The slot's isCancelled mark is separate from the sequence, so a stop made during
            // Resume survives this move and the sweep still removes it.
            sequences[i].sequence = std::move(running);
        }
    }
    isTickingSequences = false;
    SweepSequences();
}

void Component::SweepSequences() {
    if (!extras) {
        return;
    }
    std::erase_if(extras->sequences,
                  [](const RunningSequence& r) { return r.isCancelled || r.sequence.IsDone(); });
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    const InvokeTable* table = GetInvokeTable();
    const bool isKnown =
        table != nullptr && std::any_of(table->begin(), table->end(),
                                        [&](const InvokeEntry& e) { return e.name == methodName; });
    // Refusing unknown names here guarantees that TickInvokes finds a table for each queued entry.
    if (!isKnown) {
        std::fprintf(stderr, "Invoke: no method named '%.*s' on this component\n",
                     static_cast<int>(methodName.size()), methodName.data());
        return;
    }
    GetExtras().invokes.push_back({std::string(methodName),
                                   Time::time + static_cast<double>(delaySeconds), Time::frameCount,
                                   false});
    gameObject->GetScene().NoteTimers(*this);
}

// Cancels every pending call of this name. The entries stay until TickInvokes erases them, so a
// method it is calling may cancel safely for its loop.
void Component::CancelInvoke(std::string_view methodName) {
    if (!extras) {
        return;
    }
    for (auto& pending : extras->invokes) {
        if (pending.name == methodName) {
            pending.isCancelled = true;
        }
    }
}

void Component::CancelInvoke() {
    if (!extras) {
        return;
    }
    for (auto& pending : extras->invokes) {
        pending.isCancelled = true;
    }
}

bool Component::IsInvoking(std::string_view methodName) const {
    if (!extras) {
        return false;
    }
    const std::vector<PendingInvoke>& invokes = extras->invokes;
    return std::any_of(invokes.begin(), invokes.end(), [&](const PendingInvoke& p) {
        return !p.isCancelled && p.name == methodName;
    });
}

void Component::TickInvokes() {
    if (!extras) {
        return;
    }
    std::vector<PendingInvoke>& invokes = extras->invokes;
    // Absorbs rounding in the summed times: a call due at 2.0 runs when the time is 1.99999995
    // instead of waiting another frame.
    constexpr double slack = 1e-7;
    // Calls may queue more calls; only those due now and queued before this frame run.
    const std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes[i].isCancelled || invokes[i].queuedFrame == Time::frameCount ||
            Time::time + slack < invokes[i].dueAt) {
            continue;
        }
        // Marked before the call, so IsInvoking no longer counts it and the method can queue
        // itself again as a new entry. The name is copied because such a push may move the
        // vector's storage.
        invokes[i].isCancelled = true;
        const std::string name = invokes[i].name;
        for (const InvokeEntry& entry : *GetInvokeTable()) {
            if (entry.name == name) {
                entry.call(*this);
                break;
            }
        }
    }
    std::erase_if(invokes, [](const PendingInvoke& p) { return p.isCancelled; });
}
