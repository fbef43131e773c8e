// Plays a MusicScore by synthesising it a piece at a time, as the sound device asks for it, so a
// song is never held in memory whole. Each note is a pure function of the time since it began
// (additive partials with their own decays, drums from a hashed noise), so any piece can be made
// on its own and the result does not depend on how the song was cut into pieces.
//
// Looping: a pass that starts while looping is on plays the score again from its start, with the
// notes of the pass before still ringing out, so the join is seamless and every looped pass is
// the same sample for sample. When looping is off at the end of a pass, no new pass starts: the
// last notes ring out and the stream is finished.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MusicScore.h"

class MusicStream {
public:
    MusicStream(std::shared_ptr<const MusicScore> score, int sampleRate, bool isLooping);

    // The next `frames` stereo frames (left, right interleaved), replacing what `out` held.
    void Render(float* out, int frames);

    void SetLooping(bool looping) { isLooping = looping; }
    bool IsLooping() const { return isLooping; }
    // Not looping, and the sound of the last pass has died away.
    bool IsFinished() const;

    // Frames played since the start.
    std::int64_t Position() const { return position; }
    // Continues from a frame; with looping on, every pass up to that frame counts as played.
    void Seek(std::int64_t frame);

    std::int64_t LoopFrames() const { return loopFrames; }
    // How far past the end of its pass the longest note rings.
    std::int64_t TailFrames() const { return tailFrames; }
    int SampleRate() const { return sampleRate; }
    const MusicScore& Score() const { return *score; }

    // Seconds the notes ring past the end of the loop.
    static float TailSeconds(const MusicScore& score);

    struct Partial {
        std::uint32_t step;  // phase increment per frame, as a fraction of 2^32
        float amplitude;
        float decayPerSecond;
    };
    struct Voice {
        std::int64_t start = 0;  // frame within the pass
        std::int64_t held = 0;
        std::int64_t length = 0;  // held plus release
        Instrument instrument = Instrument::PluckedString;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        float attackFrames = 1.0f;
        float releasePerSecond = 0.0f;
        std::uint32_t seed = 0;
        std::vector<Partial> partials;
    };

private:
    void RenderPass(std::int64_t passOrigin, std::int64_t from, int frames, float* out);
    void RenderVoice(const Voice& voice, std::int64_t firstOffset, int count, float* mono) const;

    std::shared_ptr<const MusicScore> score;
    int sampleRate;
    bool isLooping;
    std::vector<Voice> voices;  // by start
    std::int64_t loopFrames = 1;
    std::int64_t tailFrames = 0;
    std::int64_t longestVoice = 0;
    std::int64_t position = 0;
    std::int64_t startedPasses = 1;
    std::vector<float> scratch;
};
