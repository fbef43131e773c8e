/*
 * Logs each request and, apart from the log, keeps the music state that those requests lead to.
 * That state is updated even when no calls are kept or old ones have been dropped.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <utility>

void RecordingAudioBackend::PlayClip(const AudioClip& clip, float volume) {
    Record({Call::Kind::PlayClip, clip.name, volume, false});
}

void RecordingAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    Record({Call::Kind::PlayMusic, clip.name, volume, loop});
    musicClip = clip.name;
    isMusicPlaying = true;
    isMusicPaused = false;
    musicVolume = volume;
}

void RecordingAudioBackend::PauseMusic() {
    Record({Call::Kind::PauseMusic, {}, 0.0f, false});
    // Pausing with nothing playing is logged but leaves the music unpaused.
    isMusicPaused = isMusicPlaying;
}

void RecordingAudioBackend::ResumeMusic() {
    Record({Call::Kind::ResumeMusic, {}, 0.0f, false});
    isMusicPaused = false;
}

void RecordingAudioBackend::StopMusic() {
    Record({Call::Kind::StopMusic, {}, 0.0f, false});
    musicClip.clear();
    isMusicPlaying = false;
    isMusicPaused = false;
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
    Record({Call::Kind::MusicVolume, {}, volume, false});
    musicVolume = volume;
}

void RecordingAudioBackend::Record(Call call) {
    // Must come first: with a limit of 0 the test below would erase from an empty vector.
    if (keptCalls == 0) {
        return;
    }
    if (calls.size() >= keptCalls) {
        // Drops the oldest call, so the rest stay in order.
        calls.erase(calls.begin());
    }
    calls.push_back(std::move(call));
}

// Sees only the calls still kept, so clips played earlier may be absent.
std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
        if (call.kind == Call::Kind::PlayClip) {
            names.push_back(call.clipName);
        }
    }
    return names;
}
