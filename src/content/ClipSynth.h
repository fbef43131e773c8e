// Makes the game's sound effects from oscillators and noise, so that no audio files ship.
// Every clip is the same on every run: its noise comes from its own fixed generator.
#pragma once

#include "platform/audio/AudioClip.h"

class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kSplashVariations = 3;

    // A droplet landing in water: a filtered noise burst with a falling tone; variation 0..2.
    static AudioClip Splash(int variation);
    static AudioClip Pop();
    static AudioClip Coin();
    static AudioClip Cash();
    static AudioClip Click();
    static AudioClip LevelUp();
    static AudioClip Whoosh();
    static AudioClip Fanfare();
};
