// A timed sequence: a coroutine that waits in game time. Start one with Component::StartSequence;
// it runs at once up to its first wait, is resumed by the engine after the frame's updates, and
// ends when its component is disabled or destroyed.
//
//     Sequence SpawnWaitHack() { co_await WaitForSeconds(0.5f); Spawn(); }
#pragma once

#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Time.h"

class Sequence {
public:
    enum class WaitKind { Scaled, Unscaled };

    struct promise_type {
        WaitKind waitKind = WaitKind::Scaled;
        double resumeAt = 0.0;
        long waitStartedFrame = -1;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool IsDone() const { return !handle || handle.done(); }
    // True when the wait it is suspended on has run out. Never true in the frame the wait began.
    bool IsReady() const;
    void Resume() {
        if (!IsDone()) {
            handle.resume();
        }
    }

private:
    void Destroy() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// Waits the given seconds of scaled game time; frozen while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitKind = Sequence::WaitKind::Scaled;
        h.promise().resumeAt = Time::time + static_cast<double>(seconds);
        h.promise().waitStartedFrame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

// Waits real seconds, running on while the game is paused (for the ad's countdown, for instance).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitKind = Sequence::WaitKind::Unscaled;
        h.promise().resumeAt = Time::unscaledTime + static_cast<double>(seconds);
        h.promise().waitStartedFrame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's sequence pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitKind = Sequence::WaitKind::Unscaled;
        h.promise().resumeAt = 0.0;
        h.promise().waitStartedFrame = Time::frameCount;
    }
    void await_resume() const noexcept {}
};

inline bool Sequence::IsReady() const {
    if (IsDone()) {
        return false;
    }
    const promise_type& p = handle.promise();
    if (p.waitStartedFrame == Time::frameCount) {
        return false;
    }
    // A little slack so that 30 frames of 1/60 s satisfy a wait of 0.5 s despite rounding.
    constexpr double slack = 1e-7;
    const double now = p.waitKind == WaitKind::Scaled ? Time::time : Time::unscaledTime;
    return now + slack >= p.resumeAt;
}
