// A backend with no device that records what it was asked, for headless runs and tests. A long
// headless run keeps only its latest calls.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        enum class Kind { PlayClip, PlayMusic, PauseMusic, ResumeMusic, StopMusic, MusicVolume };
        Kind kind;
        std::string clipName;   // PlayClip and PlayMusic
        float volume = 0.0f;    // PlayClip, PlayMusic and MusicVolume
        bool isLooped = false;  // PlayMusic
    };

    explicit RecordingAudioBackend(std::size_t keptCalls = std::numeric_limits<std::size_t>::max())
        : keptCalls(keptCalls) {}

    void PlayClip(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

    const std::vector<Call>& GetCalls() const { return calls; }
    // The clip names of every PlayClip, in order.
    std::vector<std::string> PlayedClips() const;
    void Clear() { calls.clear(); }

    // The music stream as a device would have it now.
    const std::string& MusicClip() const { return musicClip; }
    bool IsMusicPlaying() const { return isMusicPlaying; }
    bool IsMusicPaused() const { return isMusicPaused; }
    float MusicVolume() const { return musicVolume; }

private:
    void Record(Call call);

    std::size_t keptCalls;
    std::vector<Call> calls;
    std::string musicClip;
    bool isMusicPlaying = false;
    bool isMusicPaused = false;
    float musicVolume = 1.0f;
};
