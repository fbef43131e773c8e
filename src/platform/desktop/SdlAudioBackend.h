// The desktop sound device through the SDL mixer. When no device opens, it says so once on stderr
// and stays silent: the game carries on without sound.
#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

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
    void ReleaseClip(const AudioClip& clip) override;

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    std::map<const AudioClip*, Mix_Chunk*> chunks;
    bool isOpen = false;
    bool hasInitialisedAudio = false;
};
