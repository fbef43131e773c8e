/*
 * Gives the audio classes bodies that do nothing or hand back empty values, so code that calls
 * them links and runs in silence. Most calls drop their arguments. The exceptions are the setters
 * that store the backend, the playlist mute flag and the music volume, and nothing here reads
 * those back or passes them to the backend.
 */
#include "platform/audio/AudioManager.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/DefaultSounds.h"
#include "platform/audio/RecordingAudioBackend.h"

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;
// Built on the first call and shared by each later one, so what the setters store lasts until the
// program ends.
AudioManager& AudioManager::Get() {
    static AudioManager fallback;
    return fallback;
}
// The pointer is dropped, so Get goes on returning its own fallback object.
void AudioManager::SetCurrent(AudioManager*) {}
// Takes the backend over, and a null argument leaves the manager with none. No method here calls
// into it.
void AudioManager::SetBackend(std::unique_ptr<AudioBackend> b) {
    backend = std::move(b);
}
void AudioManager::AddClip(AudioClip) {}
// Null for every name, even one just handed to AddClip, so a caller must be ready for no clip.
const AudioClip* AudioManager::FindClip(const std::string&) const {
    return nullptr;
}
void AudioManager::RegisterSoundGroup(const std::string&, std::vector<std::string>, std::string,
                                      float) {}
bool AudioManager::HasSoundGroup(const std::string&) const {
    return false;
}
std::vector<std::string> AudioManager::SoundGroupVariations(const std::string&) const {
    return {};
}
void AudioManager::PlaySoundGroup(const std::string&, const std::string&) {}
void AudioManager::SetBusVolume(const std::string&, float) {}
// Full volume whatever SetBusVolume was given, since that value is not kept.
float AudioManager::GetBusVolume(const std::string&) const {
    return 1.0f;
}
void AudioManager::MuteBus(const std::string&) {}
void AudioManager::UnmuteBus(const std::string&) {}
void AudioManager::ToggleMuteBus(const std::string&) {}
bool AudioManager::IsBusMuted(const std::string&) const {
    return false;
}
void AudioManager::RegisterPlaylist(const std::string&, std::vector<PlaylistSong>) {}
// False tells the caller that no playlist started, even right after RegisterPlaylist was given
// that name.
bool AudioManager::StartPlaylist(int, const std::string&) {
    return false;
}
bool AudioManager::PlaySong(const std::string&, int) {
    return false;
}
void AudioManager::StopPlaylist(int) {}
void AudioManager::PausePlaylist() {}
void AudioManager::UnpausePlaylist() {}
void AudioManager::MutePlaylist(bool m) {
    isPlaylistMuted = m;
}
std::string AudioManager::CurrentPlaylistName(int) const {
    return {};
}
std::string AudioManager::CurrentSongClipName(int) const {
    return {};
}
std::string AudioManager::CurrentSongAlias(int) const {
    return {};
}
void AudioManager::SetSongLooping(bool, int) {}
bool AudioManager::IsSongLooping(int) const {
    return false;
}
std::vector<std::string> AudioManager::SongAliases(const std::string&) const {
    return {};
}
void AudioManager::SetMusicVolume(float v) {
    musicVolume = v;
}
void AudioManager::Update(float) {}

void RecordingAudioBackend::PlayClip(const AudioClip&, float) {}
void RecordingAudioBackend::PlayMusic(const AudioClip&, bool, float) {}
void RecordingAudioBackend::PauseMusic() {}
void RecordingAudioBackend::ResumeMusic() {}
void RecordingAudioBackend::StopMusic() {}
void RecordingAudioBackend::SetMusicVolume(float) {}
std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    return {};
}

// This and the other synth calls return a default-made clip, whatever number they are given.
AudioClip ClipSynth::Splash(int) {
    return {};
}
AudioClip ClipSynth::Pop() {
    return {};
}
AudioClip ClipSynth::Coin() {
    return {};
}
AudioClip ClipSynth::Cash() {
    return {};
}
AudioClip ClipSynth::Click() {
    return {};
}
AudioClip ClipSynth::LevelUp() {
    return {};
}
AudioClip ClipSynth::Whoosh() {
    return {};
}
AudioClip ClipSynth::Fanfare() {
    return {};
}
AudioClip ClipSynth::Music(int) {
    return {};
}

void DefaultSounds::Register(AudioManager&) {}
