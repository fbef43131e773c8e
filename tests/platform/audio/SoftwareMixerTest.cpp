#include "platform/audio/SoftwareMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

AudioClip Constant(int rate, int samples, std::int16_t value = 16000) {
    AudioClip clip;
    clip.name = "constant";
    clip.sampleRate = rate;
    clip.samples.assign(static_cast<std::size_t>(samples), value);
    return clip;
}

std::vector<float> Render(SoftwareMixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// Frames from the start that carry sound on the left channel, up to the first silent one.
int SoundingFrames(const std::vector<float>& stereo) {
    int frames = 0;
    while (2 * static_cast<std::size_t>(frames) < stereo.size() && stereo[2 * frames] != 0.0f) {
        ++frames;
    }
    return frames;
}

float Peak(const std::vector<float>& stereo, std::size_t fromFrame = 0) {
    float peak = 0.0f;
    for (std::size_t i = 2 * fromFrame; i < stereo.size(); ++i) {
        peak = std::max(peak, std::fabs(stereo[i]));
    }
    return peak;
}

}  // namespace

// A 22,050 Hz splash on a 48,000 Hz device lasts as long as it should, in both ears, and then is
// gone; a crowd of them beyond the voice limit drops the newest and never clips.
TEST(SoftwareMixerTest, EffectsAreResampledToTheDeviceEndOnTimeAndAreLimited) {
    SoftwareMixer mixer;
    mixer.SetOutputRate(48000);
    const AudioClip splash = Constant(22050, 2205);  // 0.1 s
    mixer.PlayClip(splash, 1.0f);
    const std::vector<float> out = Render(mixer, 9600);
    EXPECT_NEAR(SoundingFrames(out), 4800, 3);
    EXPECT_FLOAT_EQ(out[0], out[1]) << "a mono clip sounds the same in both ears";
    EXPECT_EQ(mixer.PlayingEffects(), 0);

    for (int i = 0; i < SoftwareMixer::MaxEffects + 5; ++i) {
        mixer.PlayClip(splash, 1.0f);
    }
    EXPECT_EQ(mixer.PlayingEffects(), SoftwareMixer::MaxEffects);
    EXPECT_LE(Peak(Render(mixer, 2400)), 0.891f + 1e-6f);
}

// The page's sound starts only with the player's first touch: what was asked before that is not
// played late in a burst, but the song is, once the device opens.
TEST(SoftwareMixerTest, BeforeTheDeviceOpensEffectsAreDroppedAndTheSongWaits) {
    SoftwareMixer mixer;
    const AudioClip splash = Constant(44100, 44100);
    const AudioClip song = Constant(44100, 441, 8000);
    mixer.PlayClip(splash, 1.0f);
    mixer.PlayMusic(song, true, 1.0f);
    EXPECT_EQ(Peak(Render(mixer, 512)), 0.0f) << "no device, no sound, and no 99s left behind";
    EXPECT_EQ(mixer.PlayingEffects(), 0);

    mixer.SetOutputRate(44100);
    EXPECT_EQ(mixer.PlayingEffects(), 0);
    const std::vector<float> out = Render(mixer, 44100);
    // The song (0.01 s long) loops for the whole second once its volume has glided up.
    EXPECT_GT(Peak(out, 44000), 0.1f);
    EXPECT_EQ(SoundingFrames(out), 44100) << "looped without a gap";
}

TEST(SoftwareMixerTest, PauseGlidesTheMusicOutAndResumeBringsItBackReleaseStopsAClip) {
    SoftwareMixer mixer;
    mixer.SetOutputRate(44100);
    const AudioClip song = Constant(44100, 441, 8000);
    mixer.PlayMusic(song, true, 1.0f);
    const float playing = Peak(Render(mixer, 4410));
    ASSERT_GT(playing, 0.1f);

    mixer.PauseMusic();
    const std::vector<float> paused = Render(mixer, 4410);
    EXPECT_GT(Peak(paused), 0.0f) << "no click: the first frames still fade";
    EXPECT_EQ(Peak(paused, 900), 0.0f) << "silent after the 20 ms glide";
    mixer.ResumeMusic();
    EXPECT_NEAR(Peak(Render(mixer, 4410), 2000), playing, 1e-3f);

    const AudioClip splash = Constant(44100, 44100);
    mixer.StopMusic();
    mixer.PlayClip(splash, 1.0f);
    Render(mixer, 100);
    mixer.ReleaseClip(splash);
    EXPECT_EQ(mixer.PlayingEffects(), 0);
    EXPECT_EQ(Peak(Render(mixer, 100)), 0.0f);
    EXPECT_FALSE(mixer.HasMusic());
}
