#include "content/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// A fixed noise source per clip: the engine's seeded Random must stay the game's alone.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state;
};

// A sine table: std::sin per sample would make the music take far too long to build.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) {
            values[static_cast<std::size_t>(i)] =
                std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(kSize));
        }
    }
    // A phase as a fraction of 2^32: wraps by itself, and harmonics are plain multiples.
    float At(std::uint32_t phase) const {
        const std::uint32_t index = phase >> 20;
        const float blend = static_cast<float>(phase & 0xFFFFFu) * (1.0f / 1048576.0f);
        const float a = values[index];
        const float b = values[index + 1];
        return a + (b - a) * blend;
    }
    // phase in cycles, any value
    float operator()(float phase) const {
        const float cycles = phase - std::floor(phase);
        const float position = cycles * static_cast<float>(kSize);
        const int index = std::min(static_cast<int>(position), kSize - 1);
        const float blend = position - static_cast<float>(index);
        const float a = values[static_cast<std::size_t>(index)];
        const float b = values[static_cast<std::size_t>(index) + 1];
        return a + (b - a) * blend;
    }

private:
    std::array<float, kSize + 1> values{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

int Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Scales the mix to a peak below full scale and rounds it to 16 bits.
AudioClip Finish(std::string name, const std::vector<float>& mix, float peak) {
    float loudest = 0.0f;
    for (float s : mix) {
        loudest = std::max(loudest, std::fabs(s));
    }
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = ClipSynth::kSampleRate;
    clip.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float scaled = std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767.0f;
        clip.samples[i] = static_cast<std::int16_t>(std::lround(scaled));
    }
    return clip;
}

// Fades the first and last milliseconds of a one-shot, so it starts and stops without a click.
void FadeEdges(std::vector<float>& mix) {
    const int fade = std::min(Samples(0.004f), static_cast<int>(mix.size()) / 2);
    for (int i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        mix[static_cast<std::size_t>(i)] *= gain;
        mix[mix.size() - 1 - static_cast<std::size_t>(i)] *= gain;
    }
}

// A one-pole low-pass filter. Sweeping filters set the cutoff every few samples only: an exp per
// sample would dominate the build time of the music.
class LowPass {
public:
    explicit LowPass(float cutoffHz = 20000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float cutoffHz) { alpha = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate); }
    float Process(float input) {
        state += (input - state) * alpha;
        return state;
    }

private:
    float alpha = 1.0f;
    float state = 0.0f;
};

constexpr int kControlInterval = 32;  // samples between updates of a swept parameter

// exp(-rate * t) advanced one sample at a time.
class Decay {
public:
    explicit Decay(float ratePerSecond) : step(std::exp(-ratePerSecond / kRate)) {}
    float Next() {
        const float current = value;
        value *= step;
        return current;
    }

private:
    float step;
    float value = 1.0f;
};

// A tone with a pitch that glides from one frequency to another (exponentially) and decays.
void AddTone(std::vector<float>& mix, float startSeconds, float seconds, float fromHz, float toHz,
             float glideRate, float decayRate, float amplitude, float harmonic2 = 0.0f) {
    const int start = Samples(startSeconds);
    const int count = Samples(seconds);
    Decay glide(glideRate);
    Decay envelope(decayRate);
    float phase = 0.0f;
    for (int i = 0; i < count && start + i < static_cast<int>(mix.size()); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = toHz + (fromHz - toHz) * glide.Next();
        phase += hz / kRate;
        phase -= std::floor(phase);
        const float attack = std::min(1.0f, t / 0.002f);
        const float wave = Sine()(phase) + harmonic2 * Sine()(2.0f * phase);
        mix[static_cast<std::size_t>(start + i)] += amplitude * attack * envelope.Next() * wave;
    }
}

}  // namespace

AudioClip ClipSynth::Splash(int variation) {
    const int v = std::clamp(variation, 0, kSplashVariations - 1);
    const float seconds = 0.38f + 0.04f * static_cast<float>(v);
    std::vector<float> mix(static_cast<std::size_t>(Samples(seconds)));
    Noise noise(1234u + static_cast<std::uint32_t>(v) * 7919u);
    LowPass water;
    Decay darken(9.0f);
    Decay envelope(12.0f);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The burst darkens as it dies away, like water settling.
        const float dark = darken.Next();
        if (i % kControlInterval == 0) {
            water.SetCutoff(300.0f + 4500.0f * dark);
        }
        const float attack = std::min(1.0f, t / 0.004f);
        mix[i] = 0.55f * water.Process(noise.Next()) * attack * envelope.Next();
    }
    // The droplet's "plip": a bright tone falling fast.
    const float from = 950.0f - 120.0f * static_cast<float>(v);
    const float to = 240.0f + 30.0f * static_cast<float>(v);
    AddTone(mix, 0.0f, seconds, from, to, 22.0f, 16.0f, 0.45f);
    FadeEdges(mix);
    return Finish("splash" + std::to_string(v + 1), mix, 0.7f);
}

AudioClip ClipSynth::Pop() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(0.14f)));
    AddTone(mix, 0.0f, 0.14f, 320.0f, 980.0f, 30.0f, 30.0f, 0.8f, 0.3f);
    FadeEdges(mix);
    return Finish("pop", mix, 0.7f);
}

AudioClip ClipSynth::Coin() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(0.42f)));
    AddTone(mix, 0.0f, 0.08f, 987.77f, 987.77f, 1.0f, 12.0f, 0.5f, 0.25f);   // B5
    AddTone(mix, 0.07f, 0.35f, 1318.5f, 1318.5f, 1.0f, 7.0f, 0.55f, 0.25f);  // E6
    FadeEdges(mix);
    return Finish("coin", mix, 0.65f);
}

AudioClip ClipSynth::Cash() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(0.6f)));
    Noise noise(4242u);
    for (int i = 0; i < Samples(0.03f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        mix[static_cast<std::size_t>(i)] += 0.3f * noise.Next() * std::exp(-t * 150.0f);
    }
    // Two bright bell tones, the second a fourth above: ka-ching.
    AddTone(mix, 0.01f, 0.2f, 1567.98f, 1567.98f, 1.0f, 14.0f, 0.4f, 0.4f);
    AddTone(mix, 0.09f, 0.5f, 2093.0f, 2093.0f, 1.0f, 6.0f, 0.45f, 0.35f);
    AddTone(mix, 0.09f, 0.5f, 3140.0f, 3140.0f, 1.0f, 9.0f, 0.12f);
    FadeEdges(mix);
    return Finish("cash", mix, 0.65f);
}

AudioClip ClipSynth::Click() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(0.05f)));
    AddTone(mix, 0.0f, 0.05f, 2200.0f, 1400.0f, 80.0f, 110.0f, 0.7f);
    Noise noise(77u);
    for (int i = 0; i < Samples(0.006f); ++i) {
        mix[static_cast<std::size_t>(i)] += 0.2f * noise.Next();
    }
    FadeEdges(mix);
    return Finish("click", mix, 0.5f);
}

AudioClip ClipSynth::LevelUp() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(0.75f)));
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};  // C E G C
    for (int i = 0; i < 4; ++i) {
        const float hz = MidiToHz(notes[i]);
        const float length = i == 3 ? 0.45f : 0.12f;
        AddTone(mix, 0.09f * static_cast<float>(i), length, hz, hz, 1.0f, i == 3 ? 5.0f : 14.0f,
                0.5f, 0.3f);
    }
    FadeEdges(mix);
    return Finish("levelup", mix, 0.7f);
}

AudioClip ClipSynth::Whoosh() {
    const float seconds = 0.6f;
    std::vector<float> mix(static_cast<std::size_t>(Samples(seconds)));
    Noise noise(99u);
    LowPass low;
    LowPass lower;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float shape = Sine()(0.5f * t / seconds);
        if (i % kControlInterval == 0) {
            const float cutoff = 400.0f + 2600.0f * shape * shape;
            low.SetCutoff(cutoff * 1.6f);
            lower.SetCutoff(cutoff * 0.5f);
        }
        // Band-pass: the difference of two low-passes around the sweeping cutoff.
        const float n = noise.Next();
        mix[i] = (low.Process(n) - lower.Process(n)) * shape;
    }
    FadeEdges(mix);
    return Finish("whoosh", mix, 0.6f);
}

AudioClip ClipSynth::Fanfare() {
    std::vector<float> mix(static_cast<std::size_t>(Samples(1.3f)));
    const float run[] = {67.0f, 72.0f, 76.0f, 79.0f};  // G C E G, then a C major chord
    for (int i = 0; i < 4; ++i) {
        const float hz = MidiToHz(run[i]);
        AddTone(mix, 0.11f * static_cast<float>(i), 0.16f, hz, hz, 1.0f, 8.0f, 0.4f, 0.5f);
    }
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
        const float hz = MidiToHz(note);
        AddTone(mix, 0.46f, 0.84f, hz, hz, 1.0f, 2.6f, 0.3f, 0.5f);
    }
    FadeEdges(mix);
    return Finish("fanfare", mix, 0.7f);
}
