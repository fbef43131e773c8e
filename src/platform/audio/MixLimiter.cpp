/*
 * Scales the samples by the headroom, then by one gain shared by a frame's channels, so the stereo
 * balance holds; the gain carries over between calls, so a signal's buffers must go through one
 * object in order.
 */
#include "platform/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

MixLimiter::MixLimiter(int sampleRate, float headroomGain, float ceilingLevel, float releaseSeconds)
    : headroom(headroomGain),
      ceiling(ceilingLevel),
      releasePerFrame(
          1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(std::max(sampleRate, 1)))) {}

void MixLimiter::Process(float* interleaved, int frames, int channels) {
    for (int frame = 0; frame < frames; ++frame) {
        float* samples = interleaved + static_cast<long>(frame) * channels;
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            samples[c] *= headroom;
            peak = std::max(peak, std::fabs(samples[c]));
        }
        // Back up toward unity, then down at once if this frame would pass the ceiling.
        gain = std::min(1.0f, gain + releasePerFrame);
        if (peak * gain > ceiling) {
            // A peak of 1.2 under a ceiling of 0.9 gives 0.75 at once.
            gain = ceiling / peak;
        }
        for (int c = 0; c < channels; ++c) {
            // The clamp catches rounding in ceiling / peak * peak.
            samples[c] = std::clamp(samples[c] * gain, -ceiling, ceiling);
        }
    }
}
