/*
 * Runs one of two kinds of session and returns its exit code. A script is read and parsed in full
 * before ScriptRunner gets it, so a bad one returns 2 before any session is built. Without a
 * script, a session on the headless backends is stepped at a fixed length, told to quit, and 0 is
 * returned.
 */
#include "app/HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "app/ScriptRunner.h"

namespace HeadlessRunner {

int Run(const CommandLine& options) {
    if (options.scriptPath) {
        // A directory opens as a stream that reads nothing, which would run an empty script.
        std::error_code fileError;
        if (!std::filesystem::is_regular_file(*options.scriptPath, fileError)) {
            std::cerr << "plinkwell: cannot read the script " << *options.scriptPath
                      << ": not a regular file\n";
            return 2;
        }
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
    GameSession session(options, HeadlessBackends::Make(options));
    // With no count, or a negative one, the loop is skipped: the session is built and quits at
    // once.
    const long frames = options.frames.value_or(0);
    for (long i = 0; i < frames; ++i) {
        session.Frame(GameSession::HeadlessStep);
    }
    // Frame never sends the quit notification, so it goes out here, while the scene is still there
    // to save.
    session.Quit();
    return 0;
}

}  // namespace HeadlessRunner
