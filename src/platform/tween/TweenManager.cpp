/*
 * Advances the running tweens and feeds eased progress to their tracks. Ending a tween only marks
 * its entry done and raises hasDoneEntries; Compact takes marked entries out later, and only while
 * updateDepth is zero, because tracks and callbacks may call back in here during a pass. Handles
 * reach entries by id through PlaceOf, so the id of a tween that has left finds nothing and the
 * call has no effect.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"

namespace {
TweenManager* current = nullptr;
}

TweenManager::~TweenManager() {
    // Another manager may have been made current since; that one must stay set.
    if (current == this) {
        current = nullptr;
    }
}

TweenManager& TweenManager::Get() {
    if (current == nullptr) {
        throw std::logic_error("TweenManager used before the engine made one");
    }
    return *current;
}

TweenManager* TweenManager::GetCurrent() {
    return current;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    current = manager;
}

TweenHandle TweenManager::Start(std::unique_ptr<TweenTrack> track, float seconds,
                                GameObject* target) {
    if (!track) {
        return {};
    }
    // The first id is 1, so the 0 of a default handle matches no entry.
    const std::uint64_t id = ++lastId;
    // Also catches NaN: a tween with no length lands at once.
    if (!(seconds > 0.0f)) {
        if (target != nullptr && target->IsDestroyed()) {
            return {};
        }
        // While the depth is raised, anything the track cancels is only marked and waits for a
        // later Compact.
        ++updateDepth;
        track->Begin();
        track->Finish();
        --updateDepth;
        return TweenHandle(this, id, true);
    }
    auto entry = std::make_unique<Entry>();
    entry->id = id;
    entry->track = std::move(track);
    entry->duration = seconds;
    // The target is just the first link; LinkTo adds more, and one dead link ends the tween.
    if (target != nullptr) {
        entry->links.push_back(target->GetHandle());
    }
    // Appending the highest id so far keeps the order that PlaceOf's binary search needs.
    entries.push_back(std::move(entry));
    return TweenHandle(this, id);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    ++updateDepth;
    // Tweens started by callbacks during this pass are appended beyond `count`: next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // This pointer survives a callback starting tweens: the vector may reallocate, but the
        // entry itself stays put, and nothing is removed while the depth is raised.
        Entry* entry = entries[i].get();
        if (entry->isDone) {
            continue;
        }
        // Checked before the time step, so a tween whose object is gone ends even while its clock
        // stands still.
        if (!AreLinksAlive(*entry)) {
            entry->isDone = true;
            hasDoneEntries = true;
            continue;
        }
        float dt = entry->isUnscaled ? unscaledDt : scaledDt;
        // Zero, negative and NaN steps leave the tween untouched, including its delay.
        if (!(dt > 0.0f)) {
            continue;
        }
        if (entry->delay > 0.0f) {
            entry->delay -= dt;
            if (entry->delay > 0.0f) {
                continue;
            }
            // The part of the step left after the delay counts as running time: a delay of 0.1 and
            // a step of 0.25 give 0.15 elapsed.
            dt = -entry->delay;
            entry->delay = 0.0f;
        }
        if (!entry->hasBegun) {
            // Set before Begin, so a SetDelay made from the getter is ignored.
            entry->hasBegun = true;
            entry->track->Begin();
            if (entry->isDone) {  // cancelled by its own getter
                continue;
            }
        }
        entry->elapsed += dt;
        if (entry->elapsed >= entry->duration) {
            // Marked before Finish, so IsActive is already false in the last setter and the
            // callback, and a tween cancelling itself there still gets its callback.
            entry->isDone = true;
            hasDoneEntries = true;
            entry->track->Finish();
            // Moved to a local so that what it captured is released right after it runs, not at
            // the sweep.
            std::function<void()> callback = std::move(entry->onComplete);
            entry->onComplete = nullptr;
            if (callback) {
                callback();
            }
        } else {
            // The ratio stays below 1 here, and Start never stores a duration of zero: 0.2 of 0.5
            // seconds gives 0.4 before easing.
            entry->track->Apply(ApplyEase(entry->ease, entry->elapsed / entry->duration));
        }
    }
    --updateDepth;
    Compact();
}

// Called during a pass, this only marks: Update skips the marked entries and sweeps them at its
// end.
void TweenManager::Clear() {
    for (auto& entry : entries) {
        entry->isDone = true;
    }
    hasDoneEntries = !entries.empty();
    Compact();
}

std::size_t TweenManager::CancelAll(GameObject& target) {
    std::size_t cancelled = 0;
    for (auto& entry : entries) {
        if (entry->isDone) {
            continue;
        }
        for (const ObjectHandle& link : entry->links) {
            if (link.Get() == &target) {
                entry->isDone = true;
                hasDoneEntries = true;
                ++cancelled;
                // A tween linked to the same object twice still counts once.
                break;
            }
        }
    }
    Compact();
    return cancelled;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries) {
        // Leaves out tweens whose object has died but which Update has not reached yet, in
        // agreement with IsActive.
        count += !entry->isDone && AreLinksAlive(*entry) ? 1 : 0;
    }
    return count;
}

bool TweenManager::IsActive(std::uint64_t id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && !entry->isDone && AreLinksAlive(*entry);
}

void TweenManager::Cancel(std::uint64_t id) {
    const std::size_t place = PlaceOf(id);
    if (place == entries.size() || entries[place]->isDone) {
        return;
    }
    // Only marked: the tween may be cancelling itself from inside its own setter.
    entries[place]->isDone = true;
    const bool wasOnlyOneDone = !hasDoneEntries;
    hasDoneEntries = true;
    if (updateDepth == 0 && wasOnlyOneDone) {
        // The one finished entry is known: it leaves without a sweep over every running tween
        // (a stage restarts its water tween on every landing, among hundreds of others).
        hasDoneEntries = false;
        // Taken out of entries before it is destroyed, so code run by its destructor finds the
        // vector whole.
        finished.push_back(std::move(entries[place]));
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(place));
        // Cancels made by those destructors only mark their entries; the Compact below collects
        // them.
        ++updateDepth;
        finished.clear();
        --updateDepth;
    }
    Compact();
}

void TweenManager::SetEase(std::uint64_t id, Ease ease) {
    if (Entry* entry = Find(id)) {
        entry->ease = ease;
    }
}

void TweenManager::SetOnComplete(std::uint64_t id, std::function<void()> callback) {
    Entry* entry = Find(id);
    if (entry != nullptr && !entry->isDone) {
        entry->onComplete = std::move(callback);
    }
}

void TweenManager::SetDelay(std::uint64_t id, float seconds) {
    Entry* entry = Find(id);
    if (entry != nullptr && !entry->hasBegun) {
        // Replaces the remaining wait instead of adding to it; negative and NaN values become 0.
        entry->delay = seconds > 0.0f ? seconds : 0.0f;
    }
}

void TweenManager::SetUnscaled(std::uint64_t id, bool isUnscaled) {
    if (Entry* entry = Find(id)) {
        entry->isUnscaled = isUnscaled;
    }
}

void TweenManager::LinkTo(std::uint64_t id, GameObject& owner) {
    Entry* entry = Find(id);
    if (entry != nullptr && !entry->isDone) {
        entry->links.push_back(owner.GetHandle());
    }
}

TweenManager::Entry* TweenManager::Find(std::uint64_t id) {
    return const_cast<Entry*>(static_cast<const TweenManager*>(this)->Find(id));
}

const TweenManager::Entry* TweenManager::Find(std::uint64_t id) const {
    const std::size_t place = PlaceOf(id);
    return place != entries.size() ? entries[place].get() : nullptr;
}

std::size_t TweenManager::PlaceOf(std::uint64_t id) const {
    // Finds the first id not below the wanted one, which may be a different tween: among 3, 7 and
    // 9, looking for 8 lands on 9 and counts as not found.
    auto found = std::lower_bound(
        entries.begin(), entries.end(), id,
        [](const std::unique_ptr<Entry>& entry, std::uint64_t key) { return entry->id < key; });
    return found != entries.end() && (*found)->id == id
               ? static_cast<std::size_t>(found - entries.begin())
               : entries.size();
}

// A tween without links passes and runs to its end.
bool TweenManager::AreLinksAlive(const Entry& entry) {
    for (const ObjectHandle& link : entry.links) {
        if (!link) {
            return false;
        }
    }
    return true;
}

void TweenManager::Compact() {
    if (updateDepth > 0 || !hasDoneEntries) {
        return;
    }
    hasDoneEntries = false;
    // Moved out first: destroying a setter may run code that starts or cancels tweens. The
    // running ones keep their order (ids stay sorted); both vectors keep their room.
    std::size_t kept = 0;
    // With A and C done among A, B, C, D, B moves to place 0 and D to place 1; kept is then 2, and
    // the emptied tail is erased.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->isDone) {
            finished.push_back(std::move(entries[i]));
        } else {
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
            }
            ++kept;
        }
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    ++updateDepth;
    finished.clear();
    --updateDepth;
    // Destructors run above may have marked more entries; this returns at once when none were.
    Compact();
}
