// The desktop sound device through the SDL mixer. When no device opens, it says so once on stderr
// and stays silent: the game carries on without sound. Music written as a score is synthesised
// on the device's own thread, a piece at a time just ahead of playback; a new song takes over
// with a short crossfade and volume changes glide, so neither clicks. The mix is summed in float
// and limited, so it never clips.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixLimiter.h"

class MusicStream;
struct Mix_Chunk;

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the device (SDL's audio subsystem is initialised here when it is not yet).
    SdlAudioBackend();
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    bool IsOpen() const { return isOpen; }

    void PlayClip(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetMusicLooping(bool loop) override;
    void ReleaseClip(const AudioClip& clip) override;

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static void MixMusic(void* self, std::uint8_t* stream, int length);
    void Mix(std::uint8_t* stream, int length);
    // After every channel is in: the headroom and the limiter, on the device's thread.
    static void LimitMix(void* self, std::uint8_t* stream, int length);

    // Shared with the device's thread, under musicLock.
    std::mutex musicLock;
    std::unique_ptr<MusicStream> music;
    std::unique_ptr<MusicStream> fading;  // the song before, fading out
    int fadeFramesLeft = 0;
    float musicVolume = 1.0f;
    float playedVolume = 0.0f;  // where the glide toward musicVolume is
    bool isStreamPaused = false;
    std::vector<float> songFrames;
    std::vector<float> fadingFrames;

    int deviceRate = 44100;
    int deviceChannels = 2;
    bool isDeviceFloat = false;
    // The device mixes in float, which sums past full scale without clipping; the limiter then
    // brings the sum back inside it.
    std::unique_ptr<MixLimiter> limiter;

    std::map<const AudioClip*, Mix_Chunk*> chunks;
    bool isOpen = false;
    bool hasInitialisedAudio = false;
};
