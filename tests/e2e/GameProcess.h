// Runs the built game as a child process, with no shell in between: its arguments and extra
// environment as given, its output into files. Returns the exit status, -1 when it did not exit.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace GameProcess {

// The game under test: PLINKWELL_BINARY from the environment (ctest sets it), else the one built
// beside these tests.
inline std::string BinaryPath() {
    if (const char* env = std::getenv("PLINKWELL_BINARY")) {
        return env;
    }
    return PLINKWELL_BINARY;
}

inline int Run(std::vector<std::string> args, const std::vector<std::string>& env = {},
               const std::filesystem::path& outPath = "/dev/null",
               const std::filesystem::path& errPath = "/dev/null") {
    const pid_t child = ::fork();
    if (child == 0) {
        for (const std::string& entry : env) {
            const std::size_t equals = entry.find('=');
            ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0) {
            ::_exit(126);
        }
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace GameProcess
