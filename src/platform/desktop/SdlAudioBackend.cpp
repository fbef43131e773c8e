#include "platform/desktop/SdlAudioBackend.h"

SdlAudioBackend::SdlAudioBackend() = default;
SdlAudioBackend::~SdlAudioBackend() = default;
void SdlAudioBackend::PlayClip(const AudioClip&, float) {}
void SdlAudioBackend::PlayMusic(const AudioClip&, bool, float) {}
void SdlAudioBackend::PauseMusic() {}
void SdlAudioBackend::ResumeMusic() {}
void SdlAudioBackend::StopMusic() {}
void SdlAudioBackend::SetMusicVolume(float) {}
void SdlAudioBackend::ReleaseClip(const AudioClip&) {}
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip&) {
    return nullptr;
}
