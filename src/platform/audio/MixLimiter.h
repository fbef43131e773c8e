// The last stage of the sound mix: a fixed headroom gain and a limiter that holds every sample of
// the mixed, interleaved float signal within its ceiling, so the mix never clips.
#pragma once

class MixLimiter {
public:
    // headroom scales the mix first; the limiter then keeps |sample| <= ceiling, pulling the
    // gain down at once on a peak and letting it back up over releaseSeconds.
    MixLimiter(int sampleRate, float headroom = 0.7f, float ceiling = 0.891f,
               float releaseSeconds = 0.15f);

    void Process(float* interleaved, int frames, int channels);

    float Gain() const { return gain; }

private:
    float headroom;
    float ceiling;
    float releasePerFrame;
    float gain = 1.0f;
};
