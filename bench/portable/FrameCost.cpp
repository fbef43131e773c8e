// The game's side of one frame (Engine::Step, no drawing) on the first stage with a steady crowd
// of droplets, the same seed and the same frames on every platform, as a plain program: built for
// the desktop and for the web (run under node), so the two can be set side by side. Prints one
// line per crowd size: "frame_cost droplets=N frames=F us_per_frame=U".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../PlayRig.h"

namespace {

double MicrosecondsPerFrame(int droplets, int frames) {
    PlayRig rig(0);
    rig.KeepCrowdSteady(droplets);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        rig.Step();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    // Frames measured per crowd size; the best of three runs stands for it.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: %s [frames per run, > 0]\n", argv[0]);
        return 2;
    }
    // One run first that nobody times: a WebAssembly engine first runs quickly compiled code and
    // swaps in its optimised code a moment later, and the desktop's caches fill alike.
    MicrosecondsPerFrame(100, frames);
    for (const int droplets : {10, 100, 1000}) {
        double best = 0.0;
        for (int run = 0; run < 3; ++run) {
            const double cost = MicrosecondsPerFrame(droplets, frames);
            best = run == 0 || cost < best ? cost : best;
        }
        std::printf("frame_cost droplets=%d frames=%d us_per_frame=%.2f\n", droplets, frames, best);
    }
    return 0;
}
