/*
 * Measures the synthesised sound clips sample by sample and checks that they are registered with
 * the AudioManager under the group and clip names used to play them. The first test needs no audio
 * device, only the clips themselves. The second plays through a recording backend and compares
 * registered clips with freshly made ones, which works because the synthesiser gives the same
 * samples on every call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/ClipSynth.h"
#include "content/GameSounds.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Random.h"

namespace {

// The splashes come first, so the index of a splash equals its variation number, which the checks
// on clips[0] and clips[1] depend on. A new sound has to be added here to be measured.
std::vector<AudioClip> EveryClip() {
    std::vector<AudioClip> clips;
    for (int v = 0; v < ClipSynth::kSplashVariations; ++v) {
        clips.push_back(ClipSynth::Splash(v));
    }
    clips.push_back(ClipSynth::Pop());
    clips.push_back(ClipSynth::Coin());
    clips.push_back(ClipSynth::Cash());
    clips.push_back(ClipSynth::Click());
    clips.push_back(ClipSynth::LevelUp());
    clips.push_back(ClipSynth::Whoosh());
    clips.push_back(ClipSynth::Fanfare());
    return clips;
}

TEST(ClipSynth, ClipsAreAudibleWithoutClippingAndLeaveTheGameRandomAlone) {
    // Learns the first draw after this seed, then seeds again and makes the clips before drawing.
    // The two draws match only if the synthesis leaves the game's random sequence where it was.
    Random::Seed(21);
    const float expectedDraw = Random::Value();
    Random::Seed(21);
    const std::vector<AudioClip> clips = EveryClip();
    EXPECT_EQ(Random::Value(), expectedDraw);

    for (const AudioClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        // The mean divides by the sample count and the end checks read the first and last sample,
        // so an empty clip must stop the test here.
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.sampleRate, 44100);
        int peak = 0;
        // A 32-bit sum could overflow after about 65,536 full-scale samples, roughly 1.5 s at this
        // rate.
        long long sum = 0;
        for (std::int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += s;
        }
        EXPECT_GT(peak, 8000);   // clearly audible
        EXPECT_LT(peak, 32000);  // headroom: never at full scale
        const double mean = static_cast<double>(sum) / static_cast<double>(clip.samples.size());
        EXPECT_LT(std::abs(mean), 600.0);  // no large offset that would thump at start and end
        // One-shots start and end quietly, so they do not click.
        if (clip.DurationSeconds() < 2.0f) {
            EXPECT_LT(std::abs(clip.samples.front()), 500);
            EXPECT_LT(std::abs(clip.samples.back()), 500);
        }
    }
    // Same clip every time, and the splash variations really differ.
    EXPECT_EQ(ClipSynth::Splash(1).samples, clips[1].samples);
    EXPECT_NE(clips[0].samples, clips[1].samples);
}

TEST(GameSounds, RegistersEveryGroupTheGamePlays) {
    AudioManager audio;
    auto owned = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, since the manager owns the backend from then on; the reference is
    // valid as long as the manager lives.
    RecordingAudioBackend& device = *owned;
    audio.SetBackend(std::move(owned));
    GameSounds::Register(audio);

    EXPECT_GE(audio.SoundGroupVariations("Splash").size(), 2u);
    audio.PlaySoundGroup("GoldSounds", "MoneyPop");
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"MoneyPop"}));
    for (const char* group :
         {"Splash", "GoldSounds", "Coin", "Pop", "Click", "LevelUp", "Whoosh", "Fanfare"}) {
        SCOPED_TRACE(group);
        ASSERT_TRUE(audio.HasSoundGroup(group));
        for (const std::string& clip : audio.SoundGroupVariations(group)) {
            // A group lists its variations by clip name, so each name must also resolve to a
            // registered clip.
            EXPECT_NE(audio.FindClip(clip), nullptr) << clip;
        }
    }
    // Made off the main thread, they are still the very clips the synthesiser makes.
    const struct {
        const char* name;
        // Makes the clip afresh for comparison. MoneyPop and Coin share one maker, so they differ
        // in name but not in samples.
        AudioClip (*make)();
    } made[] = {{"MoneyPop", ClipSynth::Coin},
                {"Coin", ClipSynth::Coin},
                {"Click", ClipSynth::Click},
                {"Fanfare", ClipSynth::Fanfare}};
    for (const auto& clip : made) {
        SCOPED_TRACE(clip.name);
        const AudioClip* found = audio.FindClip(clip.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, clip.name);
        EXPECT_EQ(found->samples, clip.make().samples);
    }
    // Clip names count from 1 and variations from 0, so splash2 is variation 1.
    EXPECT_EQ(audio.FindClip("splash2")->samples, ClipSynth::Splash(1).samples);
}

}  // namespace
