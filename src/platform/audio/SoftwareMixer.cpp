/*
 * Mixes the current song, a song fading out and the sound effects into stereo floats at the
 * device's rate, and passes the sum through the limiter. Until SetOutputRate gives a rate above 0,
 * effects are dropped, but a song is remembered and starts once the rate is known. A song with a
 * score plays through a MusicStream, one with samples through a looping Voice. Clips are held by
 * pointer, so ReleaseClip must run before a clip in use is destroyed. None of these methods takes
 * a lock, so they must not overlap with Render.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace {
// The largest piece of music made at once; longer requests are made in pieces.
constexpr int MaxPieceFrames = 4096;
}  // namespace

void SoftwareMixer::SetOutputRate(int rate) {
    rate = std::max(rate, 0);
    // The same rate leaves everything playing. A new one drops the effects and restarts the song,
    // since steps and streams are worked out for one rate.
    if (rate == outputRate) {
        return;
    }
    outputRate = rate;
    effects.clear();
    fading.reset();
    fadeFramesLeft = 0;
    if (outputRate == 0) {
        music.reset();
        limiter.reset();
        return;
    }
    limiter = std::make_unique<MixLimiter>(outputRate);
    songFrames.assign(2 * MaxPieceFrames, 0.0f);
    fadingFrames.assign(2 * MaxPieceFrames, 0.0f);
    StartSong();
}

void SoftwareMixer::PlayClip(const AudioClip& clip, float volume) {
    // When MaxEffects voices are sounding, the new clip is dropped and the older ones play on.
    if (outputRate == 0 || clip.samples.empty() || clip.sampleRate <= 0 ||
        static_cast<int>(effects.size()) >= MaxEffects) {
        return;
    }
    Voice voice;
    voice.clip = &clip;
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device moves on by 0.5.
    voice.step = static_cast<double>(clip.sampleRate) / static_cast<double>(outputRate);
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    effects.push_back(voice);
}

void SoftwareMixer::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    // Must come before StartSong, which would discard the old stream instead of letting it fade.
    FadeOutSong();
    songClip = &clip;
    isSongLooping = loop;
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    isMusicPaused = false;
    StartSong();
}

void SoftwareMixer::StartSong() {
    music.reset();
    sampledMusic = Voice{};
    if (outputRate == 0 || songClip == nullptr) {
        return;
    }
    if (songClip->score) {
        music = std::make_unique<MusicStream>(songClip->score, outputRate, isSongLooping);
    } else if (!songClip->samples.empty() && songClip->sampleRate > 0) {
        // Always looping: the audio manager moves on from a song that does not loop.
        sampledMusic.clip = songClip;
        sampledMusic.step =
            static_cast<double>(songClip->sampleRate) / static_cast<double>(outputRate);
        sampledMusic.isLooping = true;
    }
}

// Only a stream fades; a sampled song stops at once. A change during a fade replaces the stream
// already fading, so at most one is dying away.
void SoftwareMixer::FadeOutSong() {
    if (music) {
        fading = std::move(music);
        fadeFramesLeft = static_cast<int>(CrossfadeSeconds * static_cast<float>(outputRate));
    }
    sampledMusic = Voice{};
}

void SoftwareMixer::SetMusicLooping(bool loop) {
    isSongLooping = loop;
    if (music) {
        music->SetLooping(loop);
    }
}

void SoftwareMixer::StopMusic() {
    FadeOutSong();
    // Forgetting the clip keeps a later change of rate from starting the song again.
    songClip = nullptr;
}

void SoftwareMixer::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void SoftwareMixer::ReleaseClip(const AudioClip& clip) {
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [&clip](const Voice& v) { return v.clip == &clip; }),
                  effects.end());
    if (songClip == &clip) {
        music.reset();
        sampledMusic = Voice{};
        songClip = nullptr;
    }
    // A fading stream holds its own share of the score, not the clip.
}

bool SoftwareMixer::MixVoice(Voice& voice, float* out, int frames, float gain) {
    const std::vector<std::int16_t>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    for (int i = 0; i < frames; ++i) {
        // The samples must not be empty, which PlayClip and StartSong check. Wrapping keeps the
        // fraction: with 100 samples, position 100.5 becomes 0.5, so the loop stays in time.
        if (voice.position >= length) {
            if (!voice.isLooping) {
                return false;
            }
            voice.position = std::fmod(voice.position, length);
        }
        // Linear interpolation between neighbouring samples; the last one holds its value.
        const auto at = static_cast<std::size_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(at));
        const float a = static_cast<float>(samples[at]);
        const float b = at + 1 < samples.size() ? static_cast<float>(samples[at + 1])
                        : voice.isLooping       ? static_cast<float>(samples[0])
                                                : a;
        const float value = (a + (b - a) * fraction) * (gain / 32768.0f);
        out[2 * i] += value;
        out[2 * i + 1] += value;
        voice.position += voice.step;
    }
    // False tells Render to remove the voice.
    return voice.isLooping || voice.position < length;
}

void SoftwareMixer::Render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    if (outputRate == 0 || frames <= 0) {
        return;
    }
    // The most the volume may move in one frame, so going from 0 to 1 takes GlideSeconds and makes
    // no click.
    const float glide = 1.0f / (GlideSeconds * static_cast<float>(outputRate));
    const float fadeFrames = std::max(1.0f, CrossfadeSeconds * static_cast<float>(outputRate));
    int done = 0;
    while (done < frames) {
        const int piece = std::min(MaxPieceFrames, frames - done);
        float* chunk = out + 2 * static_cast<std::ptrdiff_t>(done);
        // The music first, at its gliding volume: a pause fades it out before it stops, and a
        // resume fades it back in.
        const float targetVolume = isMusicPaused ? 0.0f : musicVolume;
        // Once a pause has faded to 0 the song is no longer rendered, so its position stands still
        // and a resume goes on from there.
        const bool isMusicAudible =
            playedVolume > 0.0f || (targetVolume > 0.0f && (music || sampledMusic.clip));
        if (music && !music->IsFinished() && isMusicAudible) {
            music->Render(songFrames.data(), piece);
        } else {
            std::fill(songFrames.begin(), songFrames.begin() + 2 * piece, 0.0f);
        }
        if (sampledMusic.clip != nullptr && isMusicAudible) {
            MixVoice(sampledMusic, songFrames.data(), piece, 1.0f);
        }
        if (fading) {
            fading->Render(fadingFrames.data(), piece);
            for (int i = 0; i < piece; ++i) {
                // Falls in a straight line: with 2500 of 10000 frames left the old song plays at a
                // quarter. It is added before the music volume, so that volume and a pause act on
                // it too.
                const float gain =
                    std::max(0.0f, static_cast<float>(fadeFramesLeft - i)) / fadeFrames;
                songFrames[2 * i] += gain * fadingFrames[2 * i];
                songFrames[2 * i + 1] += gain * fadingFrames[2 * i + 1];
            }
            fadeFramesLeft -= piece;
            if (fadeFramesLeft <= 0) {
                fading.reset();
            }
        }
        for (int i = 0; i < piece; ++i) {
            playedVolume += std::clamp(targetVolume - playedVolume, -glide, glide);
            chunk[2 * i] += songFrames[2 * i] * playedVolume;
            chunk[2 * i + 1] += songFrames[2 * i + 1] * playedVolume;
        }
        // Effects go straight into the output at their own volume, untouched by the music's volume
        // or pause.
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [chunk, piece](Voice& v) {
                                         return !MixVoice(v, chunk, piece, v.volume);
                                     }),
                      effects.end());
        done += piece;
    }
    // Runs once over the whole request, after everything is summed, because its ceiling must hold
    // for the full mix.
    limiter->Process(out, frames, 2);
}
