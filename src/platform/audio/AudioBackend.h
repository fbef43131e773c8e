// What the audio manager asks of a sound device. The manager decides what plays and at what
// volume; a backend only mixes. Music is one stream at a time.
#pragma once

#include "platform/audio/AudioClip.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A one-shot sound effect, volume 0..1.
    virtual void PlayClip(const AudioClip& clip, float volume) = 0;
    // Replaces the music stream. `loop` is the song's loop flag as it is now, and SetMusicLooping
    // follows its changes: a song that does not loop ends (a score rings out its last notes); the
    // manager then moves on to the next song by itself.
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetMusicLooping(bool /*loop*/) {}
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // The clip is about to be freed or replaced: drop anything converted from it.
    virtual void ReleaseClip(const AudioClip& /*clip*/) {}
};
