// The game's sound in a web page: the mix is made here, in the game's own code, and the page's
// audio graph pulls it a buffer at a time (plinkwell_audio_render). A page may only start its
// sound on a touch, click or key, so the mix is silent until the page opens the device with its
// rate (plinkwell_audio_open).
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoftwareMixer.h"

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    void PlayClip(const AudioClip& clip, float volume) override { mixer.PlayClip(clip, volume); }
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
        mixer.PlayMusic(clip, loop, volume);
    }
    void SetMusicLooping(bool loop) override { mixer.SetMusicLooping(loop); }
    void PauseMusic() override { mixer.PauseMusic(); }
    void ResumeMusic() override { mixer.ResumeMusic(); }
    void StopMusic() override { mixer.StopMusic(); }
    void SetMusicVolume(float volume) override { mixer.SetMusicVolume(volume); }
    void ReleaseClip(const AudioClip& clip) override { mixer.ReleaseClip(clip); }

    // The page's side: the device's rate once it runs, then buffers of stereo frames.
    void Open(int sampleRate) { mixer.SetOutputRate(sampleRate); }
    const float* Render(int frames);

    // The backend the page's audio graph pulls from, or null.
    static WebAudioBackend* Current() { return current; }

private:
    SoftwareMixer mixer;
    std::vector<float> buffer;
    static WebAudioBackend* current;
};
