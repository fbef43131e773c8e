// The game's three pieces: each over a minute, in the order the track list expects, heard clearly
// but below the sound effects, never clipping, tonal rather than noise, and looping without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "app/MusicDropdown.h"
#include "content/MusicTracks.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace {

constexpr int Rate = 44100;

// The share of a window's spectrum that is tone: geometric over arithmetic mean of the power
// (1 for white noise, near 0 for a few clear pitches).
double SpectralFlatness(const std::vector<float>& stereo, std::size_t firstFrame) {
    constexpr int N = 1024;
    std::vector<double> power;
    for (int bin = 4; bin < N / 2; ++bin) {
        std::complex<double> sum = 0.0;
        for (int i = 0; i < N; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(6.283185307 * i / (N - 1));
            const double s = stereo[2 * (firstFrame + static_cast<std::size_t>(i))];
            sum += s * hann * std::polar(1.0, -6.283185307 * bin * i / N);
        }
        power.push_back(std::norm(sum) + 1e-12);
    }
    double logSum = 0.0;
    double sum = 0.0;
    for (double p : power) {
        logSum += std::log(p);
        sum += p;
    }
    const double n = static_cast<double>(power.size());
    return std::exp(logSum / n) / (sum / n);
}

TEST(MusicTracks, ThePlaylistHoldsTheThreeTracksInTheOrderOfTheTrackList) {
    AudioManager audio;
    audio.SetBackend(std::make_unique<RecordingAudioBackend>());
    MusicTracks::Register(audio);
    const std::vector<std::string> expected(std::begin(MusicDropdown::TrackTable),
                                            std::end(MusicDropdown::TrackTable));
    EXPECT_EQ(audio.SongAliases(MusicTracks::PlaylistName), expected);
    ASSERT_TRUE(audio.StartPlaylist(0, MusicTracks::PlaylistName));
    for (const std::string& track : expected) {
        ASSERT_TRUE(audio.PlaySong(track));
        EXPECT_EQ(audio.CurrentSongClipName(), track);
        const AudioClip* clip = audio.FindClip(track);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->samples.empty()) << "synthesised as it plays, never held whole";
        EXPECT_GE(clip->DurationSeconds(), 60.0f) << track;
        EXPECT_GT(clip->tailSeconds, 0.0f);
    }

    // A song that does not loop gives way to the next once its last notes have rung out.
    audio.PlaySong(expected[2]);
    const AudioClip* last = audio.FindClip(expected[2]);
    audio.Update(last->DurationSeconds() + 0.5f * last->tailSeconds);
    EXPECT_EQ(audio.CurrentSongClipName(), expected[2]) << "still ringing out";
    audio.Update(last->tailSeconds);
    EXPECT_EQ(audio.CurrentSongClipName(), expected[0]);
}

class EveryTrack : public ::testing::TestWithParam<int> {};

TEST_P(EveryTrack, SoundsLikeMusicBelowTheEffectsAndLoopsWithoutASeam) {
    auto score = std::make_shared<MusicScore>(MusicTracks::Score(GetParam()));
    MusicStream stream(score, Rate, true);
    const std::int64_t loop = stream.LoopFrames();
    std::vector<float> song(2 * static_cast<std::size_t>(loop + Rate));
    // In the device's piece size, over the whole loop and a second into the next pass.
    for (std::int64_t done = 0; done < loop + Rate; done += 1024) {
        const int n = static_cast<int>(std::min<std::int64_t>(1024, loop + Rate - done));
        stream.Render(song.data() + 2 * done, n);
    }
    float peak = 0.0f;
    double energy = 0.0;
    for (std::int64_t i = 0; i < 2 * loop; ++i) {
        const float s = song[static_cast<std::size_t>(i)];
        peak = std::max(peak, std::fabs(s));
        energy += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(2 * loop));
    // The sound effects peak at 0.5 to 0.7 of full scale.
    EXPECT_LT(peak, 0.45f) << "headroom under the effects, never clipping";
    EXPECT_GT(peak, 0.15f);
    EXPECT_GT(rms, 0.025) << "clearly heard";
    EXPECT_LT(rms, 0.12);

    // Tonal: a few windows across the piece, far from the flat spectrum of noise.
    for (int w = 1; w <= 4; ++w) {
        const auto at = static_cast<std::size_t>(loop * w / 5);
        EXPECT_LT(SpectralFlatness(song, at), 0.2) << "at frame " << at;
    }

    // Loud and quiet stretches: the piece has dynamics, not one level throughout.
    double quietest = 1e9;
    double loudest = 0.0;
    for (std::int64_t start = 0; start + 4 * Rate <= loop; start += 4 * Rate) {
        double e = 0.0;
        for (std::int64_t i = 2 * start; i < 2 * (start + 4 * Rate); ++i) {
            e += static_cast<double>(song[static_cast<std::size_t>(i)]) * song[i];
        }
        quietest = std::min(quietest, e);
        loudest = std::max(loudest, e);
    }
    EXPECT_GT(loudest, 1.5 * quietest);

    // The join: the second pass goes on as the first did, with no step at the loop point.
    const int span = 2000;
    std::vector<float> again(2 * 2 * span);
    stream.Seek(2 * loop - span);
    stream.Render(again.data(), 2 * span);
    const std::vector<float> first(song.begin() + 2 * (loop - span),
                                   song.begin() + 2 * (loop + span));
    EXPECT_EQ(again, first) << "every looped pass is the same, sample for sample";
    float largestStep = 0.0f;
    for (std::size_t i = 2; i < first.size(); ++i) {
        if (i / 2 != static_cast<std::size_t>(span)) {
            largestStep = std::max(largestStep, std::fabs(first[i] - first[i - 2]));
        }
    }
    EXPECT_LE(std::fabs(first[2 * span] - first[2 * span - 2]), largestStep);
    EXPECT_LE(std::fabs(first[2 * span + 1] - first[2 * span - 1]), largestStep);
}

INSTANTIATE_TEST_SUITE_P(MusicTracks, EveryTrack, ::testing::Values(0, 1, 2));

}  // namespace
