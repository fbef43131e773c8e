#include "app/HeadlessRunner.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"

namespace HeadlessRunner {

int Run(const CommandLine& options) {
    if (options.scriptPath) {
        std::ifstream file(*options.scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "plinkwell: cannot read the script " << *options.scriptPath << "\n";
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        std::vector<ScriptRunner::Command> commands;
        std::string error;
        if (!ScriptRunner::Parse(text.str(), commands, error)) {
            std::cerr << "plinkwell: " << *options.scriptPath << ": " << error << "\n";
            return 2;
        }
        ScriptRunner runner(options);
        return runner.Run(commands, std::cout, std::cerr);
    }
    GameSession session(options);
    const long frames = options.frames.value_or(0);
    for (long i = 0; i < frames; ++i) {
        session.Step(GameSession::HeadlessStep);
    }
    session.Quit();
    return 0;
}

}  // namespace HeadlessRunner
