// Start-up with the music: a launch to the end of its first frame with the three songs registered
// during it, against the same launch with them registered beforehand (measured in the same run),
// and what starting a song costs the sound device: preparing its score and making the first piece
// the device asks for. The music is synthesised while it plays, so neither may hold up the first
// frame by more than a few milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "content/GameSounds.h"
#include "content/MusicTracks.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/MusicStream.h"

namespace {

void Launch(benchmark::State& state, bool isMusicRegisteredBefore) {
    const ScratchDir scratch("plinkwell-bench-startup");
    const std::filesystem::path dir = scratch / "data";
    CommandLine options;
    options.isHeadless = true;
    options.dataDir = dir.string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        auto audio = std::make_unique<AudioManager>();
        AudioManager::SetCurrent(audio.get());
        if (isMusicRegisteredBefore) {
            MusicTracks::Register(*audio);
        }
        state.ResumeTiming();
        {
            GameSession session(options, HeadlessBackends::Make(options));
            session.Frame(GameSession::HeadlessStep);
            state.PauseTiming();
        }
        AudioManager::SetCurrent(nullptr);
        state.ResumeTiming();
    }
}

void BM_LaunchToFirstFrameWithMusic(benchmark::State& state) {
    Launch(state, false);
    state.SetLabel("vs BM_LaunchToFirstFrameMusicAlreadyThere");
}
BENCHMARK(BM_LaunchToFirstFrameWithMusic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LaunchToFirstFrameMusicAlreadyThere(benchmark::State& state) {
    Launch(state, true);
}
BENCHMARK(BM_LaunchToFirstFrameMusicAlreadyThere)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RegisterMusic(benchmark::State& state) {
    for (auto _ : state) {
        AudioManager audio;
        MusicTracks::Register(audio);
        benchmark::DoNotOptimize(audio.FindClip(MusicTracks::TrackNames[0]));
    }
}
BENCHMARK(BM_RegisterMusic)->Unit(benchmark::kMicrosecond);

// The device side of starting track N: the stream built from the score and the first 1024 frames.
void BM_StartSongAndFirstPiece(benchmark::State& state) {
    const auto score =
        std::make_shared<MusicScore>(MusicTracks::Score(static_cast<int>(state.range(0))));
    std::vector<float> piece(2 * 1024);
    for (auto _ : state) {
        MusicStream stream(score, 44100, false);
        stream.Render(piece.data(), 1024);
        benchmark::DoNotOptimize(piece.data());
    }
}
BENCHMARK(BM_StartSongAndFirstPiece)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Synthesis while playing: the device's thread time per second of music, as a share of a core.
void BM_OneSecondOfMusic(benchmark::State& state) {
    const auto score =
        std::make_shared<MusicScore>(MusicTracks::Score(static_cast<int>(state.range(0))));
    MusicStream stream(score, 44100, true);
    std::vector<float> piece(2 * 1024);
    for (auto _ : state) {
        for (int i = 0; i < 44100 / 1024; ++i) {
            stream.Render(piece.data(), 1024);
        }
        benchmark::DoNotOptimize(piece.data());
    }
}
BENCHMARK(BM_OneSecondOfMusic)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
