// The look of the stage transition: water rises over the screen on "startTransition" and drains
// away on "endTransition", with a moving wave edge and rising bubbles, as the overlay's animator
// motion. The water is opaque: nothing of the interface shows through it. It counts scaled game
// time, like the delays of the transition it covers, so the screen is fully under water before the
// reload.
#pragma once

#include "platform/animation/Animator.h"

class Image;

class TransitionOverlay {
public:
    struct Tuning {
        float coverSeconds;    // rising; shorter than the 1.366 s before the reload
        float uncoverSeconds;  // draining; shorter than the 1.1 s before the overlay hides
        float waveSpeed;       // canvas units per second the crests travel sideways
    };
    static const Tuning Default;

    static constexpr const char* CoveringState = "Covering";
    // Children of the water that the wipe moves: crests along its edge and bubbles inside it.
    static constexpr const char* WaveName = "Wave";
    static constexpr const char* BubbleName = "Bubble";
    static constexpr int WaveCount = 10;
    static constexpr int BubbleCount = 14;
    static constexpr const char* UncoveringState = "Uncovering";

    // A motion for the overlay's animator that fills `water` from the bottom. The image must live
    // as long as the animator (the same object or a child).
    static Animator::Motion WaterWipe(Image& water, const Tuning& tuning = Default);
    // Gives the overlay its water wipe when the scene set no motion of its own.
    static void AttachDefault(Animator& animator, Image& water);
    // The share of the screen the water covers at a point of either movement (0..1).
    static float CoverAt(const std::string& state, float stateTime, const Tuning& tuning = Default);
};
