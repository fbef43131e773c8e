// Runs every tween of the engine, once per frame after LateUpdate, in scaled time (unscaled for
// tweens that ask for it). Tweens may be created, cancelled or cleared from anywhere, including
// their own callbacks and setters; ones created during Update start on the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ObjectHandle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTrack.h"

class GameObject;

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The engine's manager; throws std::logic_error when none is set.
    static TweenManager& Get();
    static TweenManager* GetCurrent();
    static void SetCurrent(TweenManager* manager);

    // Starts a tween of the given length. With a target, the tween ends silently (no callback) when
    // the target's current life ends (destroyed, or taken from the pool again). A tween of 0
    // seconds or less begins and finishes inside this call, and the handle reports it completed.
    TweenHandle Start(std::unique_ptr<TweenTrack> track, float seconds,
                      GameObject* target = nullptr);

    void Update(float scaledDt, float unscaledDt);
    // For callers without a separate real-time clock: unscaled tweens advance by scaledDt too.
    void Update(float scaledDt) { Update(scaledDt, scaledDt); }

    // Ends every tween without callbacks (a scene reload).
    void Clear();
    // Ends, without callbacks, every tween bound to the object; returns how many.
    std::size_t CancelAll(GameObject& target);
    std::size_t ActiveCount() const;

    // Handle operations (TweenHandle calls these).
    bool IsActive(std::uint64_t id) const;
    void Cancel(std::uint64_t id);
    void SetEase(std::uint64_t id, Ease ease);
    void SetOnComplete(std::uint64_t id, std::function<void()> callback);
    void SetDelay(std::uint64_t id, float seconds);
    void SetUnscaled(std::uint64_t id, bool isUnscaled);
    void LinkTo(std::uint64_t id, GameObject& owner);

private:
    struct Entry {
        std::uint64_t id = 0;
        std::unique_ptr<TweenTrack> track;
        std::function<void()> onComplete;
        std::vector<ObjectHandle> links;
        float duration = 0.0f;
        float elapsed = 0.0f;
        float delay = 0.0f;
        Ease ease = Ease::OutQuad;
        bool isUnscaled = false;
        bool hasBegun = false;
        bool isDone = false;
    };

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    // The entry's place in entries, or entries.size() when there is none with that id.
    std::size_t PlaceOf(std::uint64_t id) const;
    static bool AreLinksAlive(const Entry& entry);
    void Compact();

    // Sorted by id: ids only grow and new tweens are appended.
    std::vector<std::unique_ptr<Entry>> entries;
    // Finished entries on their way out of Compact.
    std::vector<std::unique_ptr<Entry>> finished;
    std::uint64_t lastId = 0;
    int updateDepth = 0;
    bool hasDoneEntries = false;
};
