/*
 * Plays sound along two paths that meet in the SDL mixer's output. Sampled clips become mixer
 * chunks, converted at first use and kept in a map, and play on mixer channels; music with a score
 * becomes a MusicStream that Mix renders on the device's thread. The game's thread changes the
 * streamed song only under musicLock, and makes its mixer calls before taking that lock: the
 * device's thread already holds the mixer's lock when it waits for musicLock, so the opposite
 * order could deadlock.
 */
#include "platform/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace {
// Channel 0 carries the music; the rest are for sound effects, which drop out when all are busy.
constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 24;
constexpr int kEffectGroup = 1;
// A song that gives way to another fades out over this long.
constexpr float kCrossfadeSeconds = 0.05f;
// The largest piece of music made at once; the device asks for about a thousand frames.
constexpr int kMaxPieceFrames = 4096;

// Turns a 0 to 1 volume into the mixer's whole steps, rounding to the nearest: with MIX_MAX_VOLUME
// at 128, 0.3 gives 38.4 + 0.5, cut to 38. Values out of range are clamped first.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME) +
                            0.5f);
}

// Lowest byte first, as WAV wants whatever the machine's own order: 44100 (0xAC44) becomes 44 AC
// 00 00.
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
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. A clip of
    // 1000 samples has 2000 data bytes, so 2036 goes here and the image is 2044 bytes long.
    PutU32(wav, 36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(wav, 16);
    PutU16(wav, 1);  // PCM
    PutU16(wav, 1);  // mono
    PutU32(wav, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame, then bits per sample: one channel of 16 bits makes
    // each frame 2 bytes.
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
    // Only a subsystem started here is shut down here; hasInitialisedAudio remembers that for the
    // failure path below and for the destructor.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "plinkwell: no audio device (%s); playing without sound\n",
                         SDL_GetError());
            return;
        }
        hasInitialisedAudio = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "plinkwell: no audio device (%s); playing without sound\n",
                     Mix_GetError());
        if (hasInitialisedAudio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            hasInitialisedAudio = false;
        }
        return;
    }
    isOpen = true;
    // Channel 0 is reserved for music and channels 1 to 24 form the effect group, so a search for
    // a free effect channel can't land on the music.
    Mix_AllocateChannels(1 + kEffectChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may not run at the values asked for, so the ones in force are read back. Mix can
    // write only 16-bit or float samples; in any other format the effects still play and
    // songFrames stays empty, which PlayMusic takes as no streaming.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 &&
        (format == AUDIO_S16SYS || format == AUDIO_F32SYS) && channels > 0) {
        deviceRate = frequency;
        deviceChannels = channels;
        isDeviceFloat = format == AUDIO_F32SYS;
        // Room for left and right samples of the largest piece. The buffers are sized before the
        // hook is set, because the device's thread may call Mix at once.
        songFrames.resize(2 * kMaxPieceFrames);
        fadingFrames.resize(2 * kMaxPieceFrames);
        Mix_HookMusic(&SdlAudioBackend::MixMusic, this);
        if (isDeviceFloat) {
            // The limiter works on float samples, so a 16-bit device goes without it. It must
            // exist before LimitMix is registered.
            limiter = std::make_unique<MixLimiter>(deviceRate);
            Mix_SetPostMix(&SdlAudioBackend::LimitMix, this);
        }
    } else {
        std::fprintf(stderr, "plinkwell: the audio device's format is not supported; no music\n");
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (isOpen) {
        // Both callbacks go first, so the device's thread can no longer enter this object while it
        // is taken apart. The chunks are freed while the mixer is still open.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusic(nullptr, nullptr);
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

// Returns the clip's chunk, converting it on first use, or null when the clip has no samples, has
// no valid rate or fails to load. A failure isn't stored, so the next call tries again. The key is
// the clip's address: a clip must stay in place while it is in use and go through ReleaseClip
// before it dies, or a new clip at that address would get the old sound.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    const auto found = chunks.find(&clip);
    if (found != chunks.end()) {
        return found->second;
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) {
        return nullptr;
    }
    const std::vector<std::uint8_t> wav = WavImage(clip);
    // The mixer decodes into memory of its own, so the image may go when this method returns. The
    // 1 makes the loader close the stream, even on failure.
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

// Replaces whatever is playing. A clip with a score is streamed by Mix; one without plays as a
// chunk on the music channel. Either way the streamed song before it moves to fading.
void SdlAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (!isOpen) {
        return;
    }
    Mix_HaltChannel(kMusicChannel);
    // Made here, so the device's thread only swaps it in.
    std::unique_ptr<MusicStream> next =
        clip.score && !songFrames.empty()
            ? std::make_unique<MusicStream>(clip.score, deviceRate, loop)
            : nullptr;
    {
        const std::lock_guard<std::mutex> guard(musicLock);
        if (music) {
            // There is one fading slot, so a song still in it is replaced. The fade is counted in
            // frames: 0.05 s at 44100 is 2205.
            fading = std::move(music);
            fadeFramesLeft = static_cast<int>(kCrossfadeSeconds * static_cast<float>(deviceRate));
        }
        music = std::move(next);
        musicVolume = std::clamp(volume, 0.0f, 1.0f);
        isStreamPaused = false;
    }
    // A score ends here even when no stream could be made; it has no chunk to fall back on.
    if (clip.score) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    Mix_Volume(kMusicChannel, MixVolume(volume));
    // Always looping: the audio manager moves on from a song that does not loop.
    Mix_PlayChannel(kMusicChannel, chunk, -1);
}

// Acts on both paths, as either may hold the song: a chunk stops at once, while a stream glides
// down to silence in Mix and then holds its place.
void SdlAudioBackend::PauseMusic() {
    if (isOpen) {
        Mix_Pause(kMusicChannel);
        const std::lock_guard<std::mutex> guard(musicLock);
        isStreamPaused = true;
    }
}

void SdlAudioBackend::ResumeMusic() {
    if (isOpen) {
        Mix_Resume(kMusicChannel);
        const std::lock_guard<std::mutex> guard(musicLock);
        isStreamPaused = false;
    }
}

// Leaves music empty and lets Mix play out the last 50 ms through fading.
void SdlAudioBackend::StopMusic() {
    if (isOpen) {
        Mix_HaltChannel(kMusicChannel);
        const std::lock_guard<std::mutex> guard(musicLock);
        if (music) {
            fading = std::move(music);
            fadeFramesLeft = static_cast<int>(kCrossfadeSeconds * static_cast<float>(deviceRate));
        }
    }
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    if (isOpen) {
        Mix_Volume(kMusicChannel, MixVolume(volume));
        const std::lock_guard<std::mutex> guard(musicLock);
        musicVolume = std::clamp(volume, 0.0f, 1.0f);
    }
}

// Reaches only a streamed song. No isOpen test is needed, since music stays empty without a
// device.
void SdlAudioBackend::SetMusicLooping(bool loop) {
    const std::lock_guard<std::mutex> guard(musicLock);
    if (music) {
        music->SetLooping(loop);
    }
}

// Takes no lock: the limiter and the device's format are set before this is registered and stay
// until after it is removed. For stereo, 8192 bytes are 1024 frames.
void SdlAudioBackend::LimitMix(void* self, std::uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int channels = std::max(backend->deviceChannels, 1);
    const int frames = length / (static_cast<int>(sizeof(float)) * channels);
    // The device's buffer is suitably aligned for its float samples.
    backend->limiter->Process(reinterpret_cast<float*>(stream), frames, channels);
}

void SdlAudioBackend::MixMusic(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioBackend*>(self)->Mix(stream, length);
}

// Adds the streamed music to the device's piece. Each pass renders up to 4096 stereo frames, adds
// the fading song, applies the gliding volume and converts to the device's layout. It holds
// musicLock throughout, so a song can't be swapped out in the middle of a piece.
void SdlAudioBackend::Mix(std::uint8_t* stream, int length) {
    const std::lock_guard<std::mutex> guard(musicLock);
    // A pause fades the music out before it stops, and a resume fades it back in.
    if ((isStreamPaused && playedVolume <= 0.0f) || (!music && !fading)) {
        return;  // the mixer has filled the piece with silence
    }
    const float targetVolume = isStreamPaused ? 0.0f : musicVolume;
    const int sampleBytes = isDeviceFloat ? 4 : 2;
    const int totalFrames = length / (sampleBytes * deviceChannels);
    const float fadeFrames = kCrossfadeSeconds * static_cast<float>(deviceRate);
    // A change of volume (a mute, a pause) glides over about 20 ms instead of stepping.
    const float glide = 1.0f / (0.02f * static_cast<float>(deviceRate));
    int done = 0;
    while (done < totalFrames) {
        const int frames = std::min(kMaxPieceFrames, totalFrames - done);
        if (music && !music->IsFinished()) {
            music->Render(songFrames.data(), frames);
        } else {
            // The fading song is added onto this buffer, so without a current song it must be
            // cleared or the last piece would sound again.
            std::fill(songFrames.begin(), songFrames.begin() + 2 * frames, 0.0f);
        }
        if (fading) {
            fading->Render(fadingFrames.data(), frames);
            for (int i = 0; i < frames; ++i) {
                // With 2205 frames left and pieces of 1024, the gain starts at 1 and the count
                // falls to 1181, then 157. The third piece fades over its first 157 frames, and
                // the lower bound keeps the other 867 silent before the song is let go.
                const float gain = std::max(0.0f, static_cast<float>(fadeFramesLeft - i)) /
                                   std::max(1.0f, fadeFrames);
                songFrames[2 * static_cast<std::size_t>(i)] +=
                    gain * fadingFrames[2 * static_cast<std::size_t>(i)];
                songFrames[2 * static_cast<std::size_t>(i) + 1] +=
                    gain * fadingFrames[2 * static_cast<std::size_t>(i) + 1];
            }
            fadeFramesLeft -= frames;
            if (fadeFramesLeft <= 0) {
                fading.reset();
            }
        }
        for (int i = 0; i < frames; ++i) {
            // The last step is cut to the distance left, so a pause lands on exactly 0, which the
            // early return above tests for.
            playedVolume += std::clamp(targetVolume - playedVolume, -glide, glide);
            const float left = songFrames[2 * static_cast<std::size_t>(i)] * playedVolume;
            const float right = songFrames[2 * static_cast<std::size_t>(i) + 1] * playedVolume;
            for (int c = 0; c < deviceChannels; ++c) {
                // One channel gets the average of both sides, so 0.6 and 0.2 give 0.4; channels
                // past the second get no music.
                const float value = deviceChannels == 1 ? 0.5f * (left + right)
                                    : c == 0            ? left
                                    : c == 1            ? right
                                                        : 0.0f;
                // The sample's byte offset: frame 10, right side, stereo float is (10 * 2 + 1) * 4
                // = 84.
                const std::size_t at =
                    (static_cast<std::size_t>(done + i) * static_cast<std::size_t>(deviceChannels) +
                     static_cast<std::size_t>(c)) *
                    static_cast<std::size_t>(sampleBytes);
                if (isDeviceFloat) {
                    float existing = 0.0f;
                    std::memcpy(&existing, stream + at, 4);
                    existing = std::clamp(existing + value, -1.0f, 1.0f);
                    std::memcpy(stream + at, &existing, 4);
                } else {
                    // Clamped before the conversion, as a sum past the 16-bit range would not fit
                    // the integer.
                    std::int16_t existing = 0;
                    std::memcpy(&existing, stream + at, 2);
                    const float mixed = std::clamp(static_cast<float>(existing) + value * 32767.0f,
                                                   -32768.0f, 32767.0f);
                    existing = static_cast<std::int16_t>(std::lround(mixed));
                    std::memcpy(stream + at, &existing, 2);
                }
            }
        }
        done += frames;
    }
}

// Must be called while the clip's address still identifies it. A clip that was never converted has
// nothing to free.
void SdlAudioBackend::ReleaseClip(const AudioClip& clip) {
    const auto found = chunks.find(&clip);
    if (found == chunks.end()) {
        return;
    }
    // Freeing a chunk first stops every channel that plays it.
    Mix_FreeChunk(found->second);
    chunks.erase(found);
}
