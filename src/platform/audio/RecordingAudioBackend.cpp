#include "platform/audio/RecordingAudioBackend.h"

void RecordingAudioBackend::PlayClip(const AudioClip& clip, float volume) {
    calls.push_back({Call::Kind::PlayClip, clip.name, volume, false});
}

void RecordingAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    calls.push_back({Call::Kind::PlayMusic, clip.name, volume, loop});
    musicClip = clip.name;
    isMusicPlaying = true;
    isMusicPaused = false;
    musicVolume = volume;
}

void RecordingAudioBackend::PauseMusic() {
    calls.push_back({Call::Kind::PauseMusic, {}, 0.0f, false});
    isMusicPaused = isMusicPlaying;
}

void RecordingAudioBackend::ResumeMusic() {
    calls.push_back({Call::Kind::ResumeMusic, {}, 0.0f, false});
    isMusicPaused = false;
}

void RecordingAudioBackend::StopMusic() {
    calls.push_back({Call::Kind::StopMusic, {}, 0.0f, false});
    musicClip.clear();
    isMusicPlaying = false;
    isMusicPaused = false;
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
    calls.push_back({Call::Kind::MusicVolume, {}, volume, false});
    musicVolume = volume;
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
        if (call.kind == Call::Kind::PlayClip) {
            names.push_back(call.clipName);
        }
    }
    return names;
}
