/*
 * Turns reminder requests into systemd-run and systemctl commands and runs them as child
 * processes, waiting for each to finish. Initialize has to come first: it finds the programs and
 * probes the user's manager, and until it succeeds the other requests return false without
 * starting anything. The Argv functions only build argument lists, Run picks the program's path,
 * and the injected runner, normally RunProcess, does the work. Calls block the caller, each child
 * for at most about its timeout.
 */
#include "platform/notifications/SystemdNotificationBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// Tested before a chunk is appended, so the text can end up a little longer: 4095 bytes held plus
// a chunk of 512 makes 4607.
constexpr std::size_t maxCapturedOutput = 4096;

std::string UnitName(const std::string& id) {
    return std::string(SystemdNotificationBackend::UnitPrefix) + id;
}

std::string FirstWord(const std::string& text) {
    // Drops the line end that a command prints, so "running\n" gives "running". Blank output gives
    // an empty string, which matches none of the states Initialize accepts.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find_first_of(" \t\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

SystemdNotificationBackend::SystemdNotificationBackend()
    : SystemdNotificationBackend(&SystemdNotificationBackend::FindOnPath,
                                 &SystemdNotificationBackend::RunProcess) {}

SystemdNotificationBackend::SystemdNotificationBackend(ExecutableLookup executableLookup,
                                                       Runner processRunner)
    : lookup(std::move(executableLookup)), runner(std::move(processRunner)) {}

bool SystemdNotificationBackend::Initialize() {
    systemdRunPath = lookup("systemd-run");
    systemctlPath = lookup("systemctl");
    const bool hasNotifySend = lookup("notify-send").has_value();
    // Cleared before the early return, so a repeated Initialize that no longer finds a program
    // also turns the backend off.
    isAvailable = false;
    if (!systemdRunPath || !systemctlPath || !hasNotifySend) {
        return false;
    }
    // "degraded" only means some unit failed; the manager still runs timers.
    const RunResult probe = Run(ProbeArgv(), ProbeTimeoutSeconds);
    // The printed word decides, not the exit code, because is-system-running exits with a failure
    // code for "degraded" and the starting states too.
    const std::string state = FirstWord(probe.output);
    isAvailable = probe.hasStarted && !probe.hasTimedOut &&
                  (state == "running" || state == "degraded" || state == "starting" ||
                   state == "initializing");
    return isAvailable;
}

bool SystemdNotificationBackend::Schedule(const std::string& id, const std::string& title,
                                          const std::string& body, double delaySeconds) {
    if (!isAvailable) {
        return false;
    }
    const std::vector<std::string> argv = ScheduleArgv(id, title, body, delaySeconds);
    RunResult result = Run(argv, CommandTimeoutSeconds);
    // A timeout is not retried, as that would only double the wait. Otherwise a call can take
    // three children in a row: schedule, cancel, schedule again, each with its own 2 seconds.
    if (result.exitCode != 0 && !result.hasTimedOut) {
        // A timer of that name left behind (an earlier run's, not yet fired) blocks the name.
        Cancel(id);
        result = Run(argv, CommandTimeoutSeconds);
    }
    // Covers a timeout and a child that never started as well, since both leave exitCode at -1.
    if (result.exitCode != 0) {
        Report("could not schedule reminder " + id +
               (result.hasTimedOut
                    ? " (systemd-run timed out)"
                    : " (systemd-run exit " + std::to_string(result.exitCode) + ")"));
        return false;
    }
    return true;
}

bool SystemdNotificationBackend::Cancel(const std::string& id) {
    // Stopping a timer that has already fired and unloaded fails harmlessly.
    return isAvailable && Run(CancelArgv(id), CommandTimeoutSeconds).exitCode == 0;
}

bool SystemdNotificationBackend::CancelAll() {
    return isAvailable && Run(CancelAllArgv(), CommandTimeoutSeconds).exitCode == 0;
}

std::vector<std::string> SystemdNotificationBackend::ScheduleArgv(const std::string& id,
                                                                  const std::string& title,
                                                                  const std::string& body,
                                                                  double delaySeconds) {
    // Whole seconds, rounded up so a reminder never fires early, and at least one.
    const double rounded = std::ceil(delaySeconds);
    // 2.1 gives 3, while 0 and negative delays give 1. The test is made on the double before the
    // cast, and NaN fails it, so NaN gives 1 too.
    const long long seconds = rounded >= 1.0 ? static_cast<long long>(rounded) : 1;
    // Order matters: what stands before "notify-send" is read by systemd-run, what follows belongs
    // to the command the timer will run.
    return {"systemd-run",
            "--user",
            "--collect",
            "--on-active=" + std::to_string(seconds),
            "--unit=" + UnitName(id),
            "--timer-property=AccuracySec=1s",
            "--timer-property=RemainAfterElapse=no",
            "notify-send",
            "--app-name=Plinkwell",
            "--",
            EscapeForUnitCommandLine(title),
            EscapeForUnitCommandLine(body)};
}

std::vector<std::string> SystemdNotificationBackend::CancelArgv(const std::string& id) {
    return {"systemctl", "--user", "stop", UnitName(id) + ".timer"};
}

std::vector<std::string> SystemdNotificationBackend::CancelAllArgv() {
    // No shell is there to expand the '*'; systemctl gets the pattern as it stands and matches it
    // against the loaded units itself.
    return {"systemctl", "--user", "stop", std::string(UnitPrefix) + "*.timer"};
}

std::vector<std::string> SystemdNotificationBackend::ProbeArgv() {
    return {"systemctl", "--user", "is-system-running"};
}

std::string SystemdNotificationBackend::EscapeForUnitCommandLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '$') {
            out += '$';
        }
    }
    return out;
}

SystemdNotificationBackend::RunResult SystemdNotificationBackend::Run(
    const std::vector<std::string>& argv, double timeoutSeconds) {
    // Needs a non-empty argv. Any first word but "systemd-run" selects systemctl, so a third
    // program would need its own case here.
    const std::optional<std::string>& program =
        argv.front() == "systemd-run" ? systemdRunPath : systemctlPath;
    if (!program) {
        // The default result says not started, with exit code -1, which callers take as a failure.
        return {};
    }
    return runner(*program, argv, timeoutSeconds);
}

void SystemdNotificationBackend::Report(const std::string& message) const {
    std::fprintf(stderr, "plinkwell: notifications: %s\n", message.c_str());
    std::fflush(stderr);
}

std::optional<std::string> SystemdNotificationBackend::FindOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const char* pathVariable = std::getenv("PATH");
    const std::string path =
        pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // With <=, an empty last entry is still visited and the loop still ends: for "/a:" start goes
    // 0, 3, 4, and 4 is past the size of 3.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string dir = path.substr(start, end - start);
        // Moved on before the checks below, because their continue would otherwise repeat the same
        // entry for ever.
        start = end + 1;
        // Only absolute entries: an empty or relative one would run whatever sits in the
        // current directory.
        if (dir.empty() || dir.front() != '/') {
            continue;
        }
        const std::string candidate = dir + "/" + name;
        struct stat info {};
        // The regular-file test is needed because access with X_OK also succeeds on a directory
        // that may be searched.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

SystemdNotificationBackend::RunResult SystemdNotificationBackend::RunProcess(
    const std::string& program, const std::vector<std::string>& argv, double timeoutSeconds) {
    RunResult result;
    int output[2];
    // Close-on-exec applies to both pipe ends but not to the copy that dup2 makes on standard
    // output, so that copy is the only one the child keeps.
    if (pipe2(output, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        // The pointers lead into argv's own strings, which therefore have to stay alive and
        // unchanged until posix_spawn returns.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never report the end of the output.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return result;
    }
    result.hasStarted = true;

    using Clock = std::chrono::steady_clock;
    // One deadline covers both reading and waiting, on a steady clock so that setting the system
    // time cannot stretch or shorten it.
    const auto deadline =
        Clock::now() + std::chrono::microseconds(static_cast<long long>(timeoutSeconds * 1e6));
    const auto millisLeft = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    };

    // Read until the child closes its output or the time runs out.
    bool isOpen = true;
    while (isOpen && millisLeft() > 0) {
        pollfd fd{output[0], POLLIN, 0};
        const int ready = poll(&fd, 1, millisLeft());
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char buffer[512];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count > 0) {
            // Past the limit the bytes are still read and dropped, so a talkative child does not
            // block on a full pipe.
            if (result.output.size() < maxCapturedOutput) {
                result.output.append(buffer, static_cast<std::size_t>(count));
            }
        } else if (count == 0 || errno != EINTR) {
            isOpen = false;
        }
    }
    close(output[0]);

    int status = 0;
    while (true) {
        // Polled, because waitpid has no timeout and a child may close its output long before it
        // exits. Asking before the deadline test means a child that has just finished counts as
        // finished.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return result;  // not ours to reap (SIGCHLD ignored); exit code unknown
        }
        if (millisLeft() == 0) {
            kill(pid, SIGKILL);
            // Blocks only until the kill takes effect; without this wait the child would remain as
            // a zombie.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.hasTimedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A child ended by a signal skips this and keeps exitCode at -1.
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}
