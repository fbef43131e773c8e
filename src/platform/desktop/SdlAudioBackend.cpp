#include "platform/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Channel 0 carries the music; the rest are for sound effects, which drop out when all are busy.
constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 24;
constexpr int kEffectGroup = 1;

int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME) +
                            0.5f);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A mono 16-bit PCM WAV image of the clip, which the mixer converts to the device's format.
std::vector<std::uint8_t> WavImage(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    PutU32(wav, 36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(wav, 16);
    PutU16(wav, 1);  // PCM
    PutU16(wav, 1);  // mono
    PutU32(wav, static_cast<std::uint32_t>(clip.sampleRate));
    PutU32(wav, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    PutU16(wav, 2);
    PutU16(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutU32(wav, dataBytes);
    for (std::int16_t sample : clip.samples) {
        PutU16(wav, static_cast<std::uint16_t>(sample));
    }
    return wav;
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "plinkwell: no audio device (%s); playing without sound\n",
                         SDL_GetError());
            return;
        }
        hasInitialisedAudio = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "plinkwell: no audio device (%s); playing without sound\n",
                     Mix_GetError());
        if (hasInitialisedAudio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            hasInitialisedAudio = false;
        }
        return;
    }
    isOpen = true;
    Mix_AllocateChannels(1 + kEffectChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (isOpen) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks) {
            Mix_FreeChunk(chunk);
        }
        chunks.clear();
        Mix_CloseAudio();
    }
    if (hasInitialisedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    const auto found = chunks.find(&clip);
    if (found != chunks.end()) {
        return found->second;
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) {
        return nullptr;
    }
    const std::vector<std::uint8_t> wav = WavImage(clip);
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk != nullptr) {
        chunks[&clip] = chunk;
    }
    return chunk;
}

void SdlAudioBackend::PlayClip(const AudioClip& clip, float volume) {
    if (!isOpen) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    const int channel = Mix_GroupAvailable(kEffectGroup);
    if (chunk == nullptr || channel < 0) {
        return;  // every effect channel busy: this one is dropped, as a crowd of splashes would be
    }
    // The volume goes on the channel before it starts, so no sample plays at the old one.
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudioBackend::PlayMusic(const AudioClip& clip, bool /*loop*/, float volume) {
    if (!isOpen) {
        return;
    }
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    Mix_Volume(kMusicChannel, MixVolume(volume));
    // Always looping: the audio manager moves on from a song that does not loop.
    Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudioBackend::PauseMusic() {
    if (isOpen) {
        Mix_Pause(kMusicChannel);
    }
}

void SdlAudioBackend::ResumeMusic() {
    if (isOpen) {
        Mix_Resume(kMusicChannel);
    }
}

void SdlAudioBackend::StopMusic() {
    if (isOpen) {
        Mix_HaltChannel(kMusicChannel);
    }
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    if (isOpen) {
        Mix_Volume(kMusicChannel, MixVolume(volume));
    }
}

void SdlAudioBackend::ReleaseClip(const AudioClip& clip) {
    const auto found = chunks.find(&clip);
    if (found == chunks.end()) {
        return;
    }
    // Freeing a chunk first stops every channel that plays it.
    Mix_FreeChunk(found->second);
    chunks.erase(found);
}
