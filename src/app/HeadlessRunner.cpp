#include "app/HeadlessRunner.h"

#include "app/CommandLine.h"
#include "app/GameSession.h"

namespace HeadlessRunner {

int Run(const CommandLine& options) {
    GameSession session(options);
    const long frames = options.frames.value_or(0);
    for (long i = 0; i < frames; ++i) {
        session.Step(GameSession::HeadlessStep);
    }
    session.Quit();
    return 0;
}

}  // namespace HeadlessRunner
