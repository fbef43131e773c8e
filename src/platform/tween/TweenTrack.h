// What a tween animates: reads its start value when the tween begins, applies eased progress each
// frame, and applies the exact final value when it completes. Tween kinds implement it.
#pragma once

class TweenTrack {
public:
    TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;
    virtual ~TweenTrack() = default;

    // Once, when the tween starts running (after its delay): read the start value here.
    virtual void Begin() {}
    // Eased progress, usually in 0..1 (overshooting easings go beyond).
    virtual void Apply(float easedProgress) = 0;
    // The exact final value.
    virtual void Finish() = 0;
};
