#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "app/DeveloperAids.h"
#include "app/GameSession.h"
#include "platform/engine/Time.h"

namespace WindowRunner {

namespace {
constexpr double MaxFrameSeconds = 0.1;
// While away the loop sleeps in steps of this, waking early for the window's events.
constexpr double AwayWaitSeconds = 0.1;
}  // namespace

int Run(const CommandLine& options, PlatformBackends backends) {
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, std::move(backends));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plinkwell: %s\n", error.what());
        return 1;
    }
    DeveloperAids::Apply(*session, options);
    MonotonicClock& clock = session->Clock();
    long frameCount = 0;
    double last = clock.Seconds();
    while (true) {
        const double now = clock.Seconds();
        const double elapsed = now - last;
        last = now;
        const GameSession::FrameResult result =
            session->Frame(static_cast<float>(std::min(elapsed, MaxFrameSeconds)));
        if (result == GameSession::FrameResult::Quit) {
            break;
        }
        if (result == GameSession::FrameResult::Away) {
            // The first frame back starts the clock afresh.
            session->WaitForEvents(AwayWaitSeconds);
            last = clock.Seconds();
            continue;
        }
        ++frameCount;
        if (options.frames && frameCount >= *options.frames) {
            break;
        }
        if (Time::targetFrameRate > 0) {
            const double wanted = 1.0 / Time::targetFrameRate;
            const double spent = clock.Seconds() - now;
            if (spent < wanted - 0.002) {
                clock.Sleep(wanted - spent);
            }
        }
    }
    // Closing the window is the player leaving: every owner saves.
    session->Quit();
    return 0;
}

}  // namespace WindowRunner
