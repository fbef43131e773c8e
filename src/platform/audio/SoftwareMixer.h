// A sound device's mix done in plain code, for platforms that only hand over a buffer to fill
// (the web page's audio callback): the effects, mono clips at any rate resampled to the device's,
// and one music stream with its cross-fade and pause glide, then the limiter. Not thread-safe:
// the caller renders on the thread that plays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixLimiter.h"
#include "platform/audio/MusicStream.h"

class SoftwareMixer {
public:
    // At most this many effects play at once; one more is dropped, as a crowd of splashes is.
    static constexpr int MaxEffects = 24;
    // A song that gives way to another, or stops, fades out over this long.
    static constexpr float CrossfadeSeconds = 0.05f;
    // A change of music volume (a mute, a pause) glides over this long instead of stepping.
    static constexpr float GlideSeconds = 0.02f;

    SoftwareMixer() = default;

    // The device's rate; 0 (the start) means no device yet, when effects are dropped and the
    // music waits. A new rate starts the current song again at that rate.
    void SetOutputRate(int rate);
    int OutputRate() const { return outputRate; }

    void PlayClip(const AudioClip& clip, float volume);
    void PlayMusic(const AudioClip& clip, bool loop, float volume);
    void SetMusicLooping(bool loop);
    void PauseMusic() { isMusicPaused = true; }
    void ResumeMusic() { isMusicPaused = false; }
    void StopMusic();
    void SetMusicVolume(float volume);
    // Stops everything that plays the clip, which is about to be freed.
    void ReleaseClip(const AudioClip& clip);

    // The next `frames` stereo frames, left and right interleaved, replacing what `out` held.
    void Render(float* out, int frames);

    int PlayingEffects() const { return static_cast<int>(effects.size()); }
    bool HasMusic() const { return music != nullptr || sampledMusic.clip != nullptr; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;      // clip samples per output frame
        float volume = 1.0f;
        bool isLooping = false;
    };
    // Adds the voice into the stereo buffer at `gain`; false once a one-shot voice has ended.
    static bool MixVoice(Voice& voice, float* out, int frames, float gain);
    void StartSong();
    void FadeOutSong();

    int outputRate = 0;
    std::vector<Voice> effects;
    // The song asked for, kept so that a device opened later (or at a new rate) still plays it.
    const AudioClip* songClip = nullptr;
    bool isSongLooping = true;
    std::unique_ptr<MusicStream> music;
    std::unique_ptr<MusicStream> fading;
    int fadeFramesLeft = 0;
    Voice sampledMusic;
    float musicVolume = 1.0f;
    float playedVolume = 0.0f;
    bool isMusicPaused = false;
    std::unique_ptr<MixLimiter> limiter;
    std::vector<float> songFrames;
    std::vector<float> fadingFrames;
};
