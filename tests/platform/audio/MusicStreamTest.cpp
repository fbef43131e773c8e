// The music stream: pieces of any size make the same song, looped passes join seamlessly and are
// the same sample for sample, and a song that does not loop rings out and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/MusicStream.h"

namespace {

constexpr int Rate = 8000;

// Two seconds: a plucked note at the start, a piano note that rings past the end of the loop, and
// a drum hit.
std::shared_ptr<const MusicScore> SmallScore() {
    auto score = std::make_shared<MusicScore>();
    score->name = "small";
    score->beatsPerMinute = 60.0f;
    score->lengthBeats = 2.0f;
    score->notes = {
        {0.0f, 0.5f, 67.0f, 0.8f, -0.5f, Instrument::PluckedString},
        {1.5f, 1.0f, 60.0f, 0.9f, 0.5f, Instrument::Piano},
        {1.0f, 0.25f, 60.0f, 0.7f, 0.0f, Instrument::Snare},
    };
    return score;
}

std::vector<float> Render(MusicStream& stream, std::int64_t from, int frames) {
    stream.Seek(from);
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    stream.Render(out.data(), frames);
    return out;
}

TEST(MusicStream, PiecesOfAnySizeMakeTheSameSong) {
    MusicStream whole(SmallScore(), Rate, true);
    const int total = 3 * 2 * Rate + 123;  // three passes and a bit
    const std::vector<float> once = Render(whole, 0, total);

    MusicStream pieces(SmallScore(), Rate, true);
    std::vector<float> joined;
    const int sizes[] = {1, 7, 1000, 31, 4096, 3, 2500};
    int done = 0;
    for (int i = 0; done < total; ++i) {
        const int n = std::min(sizes[i % 7], total - done);
        std::vector<float> piece(2 * static_cast<std::size_t>(n));
        pieces.Render(piece.data(), n);
        joined.insert(joined.end(), piece.begin(), piece.end());
        done += n;
    }
    EXPECT_EQ(joined, once);
    float peak = 0.0f;
    for (float s : once) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << "the notes are heard";
}

TEST(MusicStream, LoopedPassesJoinWithoutASeamAndRepeatExactly) {
    MusicStream stream(SmallScore(), Rate, true);
    const std::int64_t loop = stream.LoopFrames();
    ASSERT_EQ(loop, 2 * Rate);
    ASSERT_GT(stream.TailFrames(), 0) << "the piano rings past the end";

    // Around the second and the third join: the same, sample for sample.
    const int span = 800;
    const std::vector<float> second = Render(stream, loop - span, 2 * span);
    const std::vector<float> third = Render(stream, 2 * loop - span, 2 * span);
    EXPECT_EQ(second, third);

    // The piano note of the pass before rings on into the next pass instead of stopping.
    const std::vector<float> firstStart = Render(stream, 0, span);
    double added = 0.0;
    for (int i = 0; i < 2 * span; ++i) {
        added += std::fabs(second[static_cast<std::size_t>(2 * span + i)] -
                           firstStart[static_cast<std::size_t>(i)]);
    }
    EXPECT_GT(added, 1.0) << "the tail carries over the join";

    // No step at the join: it is no larger than the steps the music takes around it.
    float largestStep = 0.0f;
    for (std::size_t i = 2; i < second.size(); i += 2) {
        if (i != 2 * static_cast<std::size_t>(span)) {
            largestStep = std::max(largestStep, std::fabs(second[i] - second[i - 2]));
        }
    }
    const float joinStep = std::fabs(second[2 * span] - second[2 * span - 2]);
    EXPECT_LE(joinStep, largestStep);
}

TEST(MusicStream, WithLoopingOffTheLastNotesRingOutAndTheSongEnds) {
    MusicStream stream(SmallScore(), Rate, false);
    const std::int64_t end = stream.LoopFrames() + stream.TailFrames();
    std::vector<float> out(2 * static_cast<std::size_t>(end + Rate));
    stream.Render(out.data(), static_cast<int>(end));
    EXPECT_TRUE(stream.IsFinished());
    // The end is a fade, not a cut.
    EXPECT_LT(std::fabs(out[2 * static_cast<std::size_t>(end) - 2]), 0.002f);
    stream.Render(out.data(), Rate);
    for (int i = 0; i < 2 * Rate; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << "silence after the end";
    }

    // Turned on again before the end of a pass, the song goes round.
    MusicStream resumed(SmallScore(), Rate, false);
    std::vector<float> piece(2 * Rate);
    resumed.Render(piece.data(), Rate);
    resumed.SetLooping(true);
    resumed.Render(piece.data(), Rate);
    resumed.Render(piece.data(), Rate);
    EXPECT_FALSE(resumed.IsFinished());
    float peak = 0.0f;
    for (float s : piece) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << "the second pass plays";
}

}  // namespace
