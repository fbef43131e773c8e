/*
 * Turns a score's notes into voices once, in the constructor, and then makes sound from them on
 * demand. Render cuts each request at loop ends and at the scratch size, RenderPass finds the
 * voices of one pass that overlap the piece, and RenderVoice writes each of them as mono into the
 * shared scratch, from where it is panned and added to the output. A voice's samples depend only
 * on the offset from its start, so playing changes just the position, the count of started passes
 * and the scratch. Calls on one stream must not overlap, as nothing here takes a lock.
 */
#include "platform/audio/MusicStream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;
// One cycle is the whole range of a 32-bit unsigned number, so a phase that overflows simply
// begins its next cycle.
constexpr double PhaseUnit = 4294967296.0;  // a phase is a fraction of 2^32 of a cycle
// Envelopes are worked out every this many frames, counted from each note's start, and joined by
// straight lines in between: exact for any cut of the song into pieces, and cheap.
constexpr int ControlFrames = 32;
constexpr float Silent = 0.001f;  // -60 dB: a note has died away

class SineTable {
public:
    static constexpr int Bits = 12;
    static constexpr int Size = 1 << Bits;
    // Fills one entry more than Size, so that At can read index + 1 for the last index, 4095,
    // without a wrap.
    SineTable() {
        for (int i = 0; i <= Size; ++i) {
            values[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(TwoPi * static_cast<double>(i) / Size));
        }
    }
    // The top 12 bits of the phase pick the entry and the low 20 blend toward the next. A quarter
    // cycle, 0x40000000, gives index 1024 and blend 0, which is the sine's peak of 1.
    float At(std::uint32_t phase) const {
        const std::uint32_t index = phase >> (32 - Bits);
        const float blend =
            static_cast<float>(phase & ((1u << (32 - Bits)) - 1u)) * (1.0f / (1u << (32 - Bits)));
        const float a = values[index];
        return a + (values[index + 1] - a) * blend;
    }

private:
    std::array<float, Size + 1> values{};
};

// Built on the first call; C++ makes the set-up of a local static safe across threads.
const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// White noise as a pure function of the note and the frame, so drums need no running state.
float Noise(std::uint32_t seed, std::int64_t frame) {
    // The cast keeps the low 32 bits of the frame, so the frames just before 0 that the drum
    // filters ask for are valid too.
    std::uint32_t x = seed ^ (static_cast<std::uint32_t>(frame) * 0x9E3779B1u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Keeps 24 bits, which a float holds exactly, and maps them to -1 up to just under 1.
    return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the pitch, so 81 gives 880 Hz.
float MidiToHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// At 44100 frames a second, 440 Hz gives a step of about 42.85 million, which comes round to 2^32
// after some 100 frames.
std::uint32_t Step(double hz, int sampleRate) {
    return static_cast<std::uint32_t>(std::llround(hz / sampleRate * PhaseUnit));
}

// Each instrument's sound: partials (harmonic or stretched, with their own decays), attack and
// release, and the loudness of a full-velocity note.
struct InstrumentSound {
    float level;
    float attackSeconds;
    float releasePerSecond;
    float drumSeconds;  // drums: how long a hit sounds; 0 for pitched instruments
};

InstrumentSound SoundOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::PluckedString:
            return {0.34f, 0.0015f, 7.0f, 0.0f};
        case Instrument::PluckedBass:
            return {0.5f, 0.004f, 9.0f, 0.0f};
        case Instrument::Piano:
            return {0.36f, 0.002f, 8.0f, 0.0f};
        case Instrument::Pad:
            return {0.12f, 0.35f, 2.5f, 0.0f};
        case Instrument::Kick:
            return {0.5f, 0.0006f, 0.0f, 0.5f};
        case Instrument::Snare:
            return {0.32f, 0.0005f, 0.0f, 0.4f};
        case Instrument::Brush:
            return {0.26f, 0.012f, 0.0f, 0.45f};
        case Instrument::HiHat:
            return {0.16f, 0.0003f, 0.0f, 0.16f};
    }
    // Reached only by a value outside the enum, which gets a level of 0 and so makes no sound.
    return {0.0f, 0.001f, 0.0f, 0.0f};
}

// The drum length alone decides this. A new instrument therefore needs either drumSeconds above 0
// or releasePerSecond above 0, because MakeVoice divides by the release of a pitched one.
bool IsDrum(Instrument instrument) {
    return SoundOf(instrument).drumSeconds > 0.0f;
}

void AddPartials(MusicStream::Voice& voice, const ScoreNote& note, int sampleRate) {
    const double hz = MidiToHz(note.midi);
    const double nyquistShare = 0.45 * sampleRate;
    auto add = [&](double partialHz, float amplitude, float decay) {
        // A partial above half the sample rate would fold back as a false lower tone, so those
        // from 0.45 of the rate upward are left out; at 8000 frames a second that is 3600 Hz.
        if (partialHz < nyquistShare && amplitude > 0.0f) {
            voice.partials.push_back({Step(partialHz, sampleRate), amplitude, decay});
        }
    };
    // Runs from 0.55 at velocity 0 to 1 at full velocity. It scales the upper partials of the
    // string and the piano, so softer notes are duller as well as quieter.
    const float bright = 0.55f + 0.45f * note.velocity;
    switch (note.instrument) {
        case Instrument::PluckedString: {
            // Plucked near the bridge: a comb of harmonics, the higher ones dying sooner.
            const float d0 = 0.8f + static_cast<float>(hz) / 350.0f;
            for (int h = 1; h <= 10; ++h) {
                const float fh = static_cast<float>(h);
                // The sine is practically zero at h = 5 and h = 10, so those harmonics all but
                // vanish, as on a string plucked a fifth of the way along.
                const float shape = std::fabs(std::sin(3.14159265f * fh * 0.2f)) / fh;
                // The third harmonic dies 1 + 0.55 * 2 = 2.1 times as fast as the first.
                add(hz * h, shape * (h == 1 ? 1.0f : bright), d0 * (1.0f + 0.55f * (fh - 1.0f)));
            }
            break;
        }
        case Instrument::PluckedBass: {
            const float d0 = 1.0f + static_cast<float>(hz) / 300.0f;
            for (int h = 1; h <= 6; ++h) {
                const float fh = static_cast<float>(h);
                add(hz * h, 1.0f / std::pow(fh, 1.6f), d0 * (1.0f + 0.4f * (fh - 1.0f)));
            }
            break;
        }
        case Instrument::Piano: {
            // Slightly stretched partials, a second string a hair sharp, and a bright strike that
            // fades fast into the long, mellow ring.
            const float d0 = 0.45f + static_cast<float>(hz) / 420.0f;
            for (int h = 1; h <= 12; ++h) {
                const double fh = h;
                // The stretch grows with h: the twelfth partial lies at sqrt(1.0432), about 1.021
                // times its harmonic place.
                const double stretch = std::sqrt(1.0 + 0.0003 * fh * fh);
                const float amplitude = 1.0f / std::pow(static_cast<float>(h), 1.25f);
                add(hz * fh * stretch, amplitude * (h == 1 ? 0.6f : bright * 0.6f),
                    d0 * (1.0f + 0.3f * static_cast<float>(h - 1)));
            }
            // The first partial sits at about 1.00015 times hz and this one at 1.0008, so at 440
            // Hz the two beat slowly, about once in 3.5 seconds.
            add(hz * 1.0008, 0.3f, d0 * 1.1f);
            add(hz, 0.35f, 5.0f);
            add(hz * 2.0006, 0.2f * bright, 7.0f);
            break;
        }
        case Instrument::Pad: {
            for (int h = 1; h <= 6; ++h) {
                const float amplitude = 1.0f / std::pow(static_cast<float>(h), 1.8f);
                // Each harmonic is a pair 0.2% to either side of its pitch. At 440 Hz that is
                // 439.12 and 440.88 Hz, which drift in and out of step 1.76 times a second.
                add(hz * h * 0.998, amplitude, 0.05f);
                add(hz * h * 1.002, amplitude, 0.05f);
            }
            break;
        }
        default:
            break;
    }
    // Amplitudes that add up to more than 1 are scaled down to a sum of 1, so a voice cannot pass
    // its level even if all its partials peak together. A smaller sum is left alone.
    float total = 0.0f;
    for (const MusicStream::Partial& partial : voice.partials) {
        total += partial.amplitude;
    }
    for (MusicStream::Partial& partial : voice.partials) {
        partial.amplitude /= std::max(total, 1.0f);
    }
}

MusicStream::Voice MakeVoice(const ScoreNote& note, std::uint32_t seed, double framesPerBeat,
                             int sampleRate) {
    const InstrumentSound sound = SoundOf(note.instrument);
    MusicStream::Voice voice;
    voice.instrument = note.instrument;
    voice.start = std::llround(note.beat * framesPerBeat);
    voice.seed = seed;
    voice.attackFrames = std::max(1.0f, sound.attackSeconds * static_cast<float>(sampleRate));
    voice.releasePerSecond = sound.releasePerSecond;
    const float level = sound.level * std::clamp(note.velocity, 0.0f, 1.0f);
    const float pan = std::clamp(note.pan, -1.0f, 1.0f);
    // Constant-power panning: the squares of the two gains add up to the same at every pan. The
    // centre gives 1 on both sides, hard left gives 1.414 and 0.
    voice.gainLeft = level * std::cos((pan + 1.0f) * 0.25f * 3.14159265f) * 1.41421356f;
    voice.gainRight = level * std::sin((pan + 1.0f) * 0.25f * 3.14159265f) * 1.41421356f;
    if (IsDrum(note.instrument)) {
        voice.held = std::llround(sound.drumSeconds * sampleRate);
        // The tripled hold is also how RenderVoice recognises an open hat: 0.16 s becomes 0.48 s,
        // and its test lies between them at 0.3 s. Change these numbers together.
        if (note.instrument == Instrument::HiHat && note.lengthBeats >= 0.5f) {
            voice.held *= 3;  // an open hat rings on
        }
        voice.length = voice.held;
        return voice;
    }
    AddPartials(voice, note, sampleRate);
    voice.held = std::max<std::int64_t>(1, std::llround(note.lengthBeats * framesPerBeat));
    // Rings until the release or the partials' own decay takes it below hearing.
    float slowest = 1.0e9f;
    // With no partials left, slowest stays huge and the natural end falls near 0, so the length
    // below comes down to the held time.
    for (const MusicStream::Partial& partial : voice.partials) {
        slowest = std::min(slowest, partial.decayPerSecond);
    }
    const double naturalEnd = slowest > 0.0f ? -std::log(Silent) / slowest : 1.0e9;
    // Solves exp(-r * t) = Silent for t. The piano's release of 8 per second takes 6.91 / 8, about
    // 0.86 s, so a note held for 1 s ends by 1.86 s, or sooner if its partials have died away.
    const double releaseEnd = -std::log(Silent) / voice.releasePerSecond;
    const double seconds =
        std::min(naturalEnd, static_cast<double>(voice.held) / sampleRate + releaseEnd);
    voice.length = std::max<std::int64_t>(voice.held, std::llround(seconds * sampleRate));
    return voice;
}

}  // namespace

// Builds a stream for its timing alone and renders nothing. The low rate rounds the times to
// 1/8000 s, and the score is copied because a stream shares ownership of the one it plays.
float MusicStream::TailSeconds(const MusicScore& score) {
    const MusicStream probe(std::make_shared<MusicScore>(score), 8000, false);
    return static_cast<float>(probe.TailFrames()) / 8000.0f;
}

// The score must not be null and its tempo must not be 0, since both are used at once. A loop is
// at least one frame long because Render and Seek divide by it.
MusicStream::MusicStream(std::shared_ptr<const MusicScore> playedScore, int rate, bool looping)
    : score(std::move(playedScore)), sampleRate(std::max(1, rate)), isLooping(looping) {
    const double framesPerBeat = score->SecondsPerBeat() * sampleRate;
    loopFrames = std::max<std::int64_t>(1, std::llround(score->lengthBeats * framesPerBeat));
    std::uint32_t seed = 0x2545F491u;
    for (const ScoreNote& note : score->notes) {
        // Each note gets its own noise from its place in the score, so this runs before the sort.
        // Adding or moving a note changes the noise of the drums after it.
        seed = seed * 1664525u + 1013904223u;
        voices.push_back(MakeVoice(note, seed, framesPerBeat, sampleRate));
    }
    // RenderPass searches by start and needs this order. Being stable, the sort keeps notes that
    // begin together in score order, so their floats are always summed alike.
    std::stable_sort(voices.begin(), voices.end(),
                     [](const Voice& a, const Voice& b) { return a.start < b.start; });
    for (const Voice& voice : voices) {
        longestVoice = std::max(longestVoice, voice.length);
        tailFrames = std::max(tailFrames, voice.start + voice.length - loopFrames);
    }
    scratch.resize(4096);
}

bool MusicStream::IsFinished() const {
    // With a loop of 1000 frames, a tail of 200 and two passes started, the stream ends at frame
    // 2200.
    return !isLooping && position >= startedPasses * loopFrames + tailFrames;
}

void MusicStream::Seek(std::int64_t frame) {
    position = std::max<std::int64_t>(0, frame);
    // With looping on and a loop of 1000, frame 2500 lies in pass 2, so three passes count as
    // started. With looping off only the first does, and later frames hold at most its tail.
    startedPasses = isLooping ? position / loopFrames + 1 : 1;
}

void MusicStream::Render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    int done = 0;
    while (done < frames) {
        const std::int64_t pass = position / loopFrames;
        const std::int64_t within = position - pass * loopFrames;
        // A pass starts only on its first frame, so switching looping off midway lets the current
        // pass play to its end.
        if (within == 0 && pass >= startedPasses && isLooping) {
            startedPasses = pass + 1;
        }
        // No piece crosses a loop end or outgrows the scratch. With a loop of 10000 frames, 6000
        // frames from position 9000 are made as 1000, 4096 and 904.
        const int count = static_cast<int>(
            std::min<std::int64_t>({static_cast<std::int64_t>(frames - done), loopFrames - within,
                                    static_cast<std::int64_t>(scratch.size())}));
        float* target = out + 2 * static_cast<std::size_t>(done);
        // The pass before first, then this one: the same order in every looped pass.
        for (std::int64_t p = std::max<std::int64_t>(0, pass - 1); p <= pass; ++p) {
            if (p < startedPasses) {
                RenderPass(p * loopFrames, position, count, target);
            }
        }
        position += count;
        done += count;
    }
    const float gain = score->gain;
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] *= gain;
    }
}

// Positions are stream frames and ranges exclude their end. Stepping back by longestVoice skips
// only voices that must have ended: from frame 10000 of the first pass, with a longest voice of
// 3000, the search begins at starts of 7000 or later.
void MusicStream::RenderPass(std::int64_t passOrigin, std::int64_t from, int frames, float* out) {
    const std::int64_t to = from + frames;
    // Voices that start before `to` and may still sound at `from`.
    auto first = std::lower_bound(
        voices.begin(), voices.end(), from - passOrigin - longestVoice,
        [](const Voice& voice, std::int64_t frame) { return voice.start < frame; });
    for (auto it = first; it != voices.end() && passOrigin + it->start < to; ++it) {
        const Voice& voice = *it;
        const std::int64_t begin = passOrigin + voice.start;
        // k0 and k1 bound the overlap, counted from the voice's start. A voice of 30 frames
        // beginning at 100, in a piece from 50 to 150, gives 0 to 30 and lands 50 frames into the
        // output.
        const std::int64_t k0 = std::max<std::int64_t>(0, from - begin);
        const std::int64_t k1 = std::min<std::int64_t>(voice.length, to - begin);
        if (k1 <= k0) {
            continue;
        }
        const int count = static_cast<int>(k1 - k0);
        // The scratch is overwritten for each voice, so it must be added to the output before the
        // next one.
        RenderVoice(voice, k0, count, scratch.data());
        float* target = out + 2 * static_cast<std::size_t>(begin + k0 - from);
        for (int i = 0; i < count; ++i) {
            target[2 * i] += voice.gainLeft * scratch[static_cast<std::size_t>(i)];
            target[2 * i + 1] += voice.gainRight * scratch[static_cast<std::size_t>(i)];
        }
    }
}

void MusicStream::RenderVoice(const Voice& voice, std::int64_t firstOffset, int count,
                              float* mono) const {
    const double rate = sampleRate;
    if (IsDrum(voice.instrument)) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t k = firstOffset + i;
            const double t = static_cast<double>(k) / rate;
            const float attack = std::min(1.0f, static_cast<float>(k) / voice.attackFrames);
            float s = 0.0f;
            switch (voice.instrument) {
                case Instrument::Kick: {
                    // A thump whose pitch drops from about 170 Hz to 48 Hz.
                    const double cycles = 48.0 * t + 120.0 * (1.0 - std::exp(-30.0 * t)) / 30.0;
                    // Goes through 64 bits because converting a double beyond 32 bits straight to
                    // uint32_t is undefined; the mask then drops the whole cycles.
                    const auto phase = static_cast<std::uint32_t>(
                        static_cast<std::uint64_t>(cycles * PhaseUnit) & 0xFFFFFFFFull);
                    s = Sine().At(phase) * static_cast<float>(std::exp(-7.0 * t)) +
                        0.15f * Noise(voice.seed, k) * static_cast<float>(std::exp(-300.0 * t));
                    break;
                }
                case Instrument::Snare: {
                    const double cycles = 190.0 * t;
                    const auto phase = static_cast<std::uint32_t>(
                        static_cast<std::uint64_t>(cycles * PhaseUnit) & 0xFFFFFFFFull);
                    const float body =
                        0.45f * Sine().At(phase) * static_cast<float>(std::exp(-22.0 * t));
                    // Averaging neighbouring frames softens the highest frequencies, while the
                    // hi-hat's difference does the reverse and keeps mostly those.
                    const float rattle = 0.5f * (Noise(voice.seed, k) + Noise(voice.seed, k - 1));
                    s = body + 0.8f * rattle * static_cast<float>(std::exp(-13.0 * t));
                    break;
                }
                case Instrument::Brush: {
                    // A soft swish: noise smoothed over a few frames, rising and dying away.
                    const float swish = (Noise(voice.seed, k) + Noise(voice.seed, k - 1) +
                                         Noise(voice.seed, k - 2) + Noise(voice.seed, k - 3)) *
                                        0.25f;
                    s = swish * static_cast<float>(std::exp(-9.0 * t));
                    break;
                }
                case Instrument::HiHat: {
                    const float hiss = Noise(voice.seed, k) - Noise(voice.seed, k - 1);
                    // An open hat (held three times as long) rings on.
                    const double decay = static_cast<double>(voice.held) > 0.3 * rate ? 12.0 : 55.0;
                    s = 0.5f * hiss * static_cast<float>(std::exp(-decay * t));
                    break;
                }
                default:
                    break;
            }
            // The last frames fade to nothing, so a hit never ends on a step.
            const float tailFade = std::min(1.0f, static_cast<float>(voice.length - k) / 64.0f);
            // The attack is 0 at the first frame, so a hit also begins without a step.
            mono[i] = s * attack * tailFade;
        }
        return;
    }

    std::fill(mono, mono + count, 0.0f);
    const std::size_t partials = voice.partials.size();
    // Room for 32 partials; the piano uses the most, 15. Any past 32 would be left out by the
    // loops below.
    std::array<float, 32> from{};
    std::array<float, 32> to{};
    auto envelope = [&](std::int64_t k, std::size_t p) {
        const double t = static_cast<double>(k) / rate;
        double level =
            voice.partials[p].amplitude * std::exp(-voice.partials[p].decayPerSecond * t);
        // The release multiplies the natural decay instead of replacing it, so the level has no
        // jump when the note is let go.
        if (k > voice.held) {
            level *= std::exp(-voice.releasePerSecond * static_cast<double>(k - voice.held) / rate);
        }
        // The very end fades to nothing.
        if (k >= voice.length) {
            level = 0.0;
        }
        return static_cast<float>(level);
    };
    std::int64_t k = firstOffset;
    int i = 0;
    while (i < count) {
        // The grid counts from the note's start, not the piece's, so every cut sees the same
        // envelope lines. Offset 70 falls in the segment starting at 64 and has 26 frames left in
        // it.
        const std::int64_t segment = k / ControlFrames;
        const std::int64_t segmentStart = segment * ControlFrames;
        const int inSegment =
            static_cast<int>(std::min<std::int64_t>(segmentStart + ControlFrames - k, count - i));
        for (std::size_t p = 0; p < partials && p < from.size(); ++p) {
            from[p] = envelope(segmentStart, p);
            to[p] = envelope(segmentStart + ControlFrames, p);
        }
        for (std::size_t p = 0; p < partials && p < from.size(); ++p) {
            const Partial& partial = voice.partials[p];
            // The product wraps modulo 2^32, which is modulo one cycle, so the phase at any offset
            // comes out exactly without playing what went before.
            std::uint32_t phase = partial.step * static_cast<std::uint32_t>(k);
            const float slope = (to[p] - from[p]) * (1.0f / ControlFrames);
            const auto into = static_cast<int>(k - segmentStart);
            for (int j = 0; j < inSegment; ++j) {
                mono[i + j] += (from[p] + slope * static_cast<float>(into + j)) * Sine().At(phase);
                phase += partial.step;
            }
        }
        for (int j = 0; j < inSegment; ++j) {
            const float attack = std::min(1.0f, static_cast<float>(k + j) / voice.attackFrames);
            mono[i + j] *= attack;
        }
        i += inSegment;
        k += inSegment;
    }
}
