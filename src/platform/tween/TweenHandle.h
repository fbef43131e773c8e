// A small value that names one tween of a TweenManager, for chaining settings after creating it and
// for asking about or cancelling it later. A handle outliving its tween does nothing; it must not
// outlive its manager (the engine's lives as long as the engine).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

class GameObject;
class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* owner, std::uint64_t tweenId, bool isCompletedAtOnce = false)
        : manager(owner), id(tweenId), hasCompletedAtOnce(isCompletedAtOnce) {}

    std::uint64_t GetId() const { return id; }
    // Still waiting or running (not completed, cancelled or ended with its target).
    bool IsActive() const;
    // Ends the tween where it stands; its completion callback does not run.
    void Cancel();

    TweenHandle& SetEase(Ease ease);
    // Runs once, after the final value is applied. A tween of 0 seconds has already completed in
    // the call that created it, so a callback given to it runs at once.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Seconds to wait before starting; the start value is read when the wait ends. No effect on a
    // tween that has already completed (a 0-second one).
    TweenHandle& SetDelay(float seconds);
    // Runs on real time instead of scaled time, so it moves while the game is paused.
    TweenHandle& SetUnscaled(bool isUnscaled = true);
    // Ends the tween silently (no callback) once this object's life is over, like the object kinds.
    TweenHandle& LinkTo(GameObject& owner);

private:
    TweenManager* manager = nullptr;
    std::uint64_t id = 0;
    bool hasCompletedAtOnce = false;
};
