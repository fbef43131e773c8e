// Makes the game's sounds and music from oscillators and noise, so that no audio files ship.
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
    // Looping music, a few bars each, melody over bass; track 0..2.
    static constexpr int kMusicTracks = 3;
    static AudioClip Music(int track);
};
