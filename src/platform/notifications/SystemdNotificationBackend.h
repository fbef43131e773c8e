// Desktop reminders on Linux: each one is a transient timer of the user's systemd manager that
// runs notify-send when it elapses, so it fires even when the game is closed.
//
// Each reminder runs
//   systemd-run --user --collect --on-active=SECONDS --unit=plinkwell-reminder-<id>
//       --timer-property=AccuracySec=1s --timer-property=RemainAfterElapse=no
//       notify-send --app-name=Plinkwell -- TITLE BODY
// and a cancel runs "systemctl --user stop plinkwell-reminder-<id>.timer" (cancelling all stops
// the pattern "plinkwell-reminder-*.timer", which reaches the reminders of earlier runs too).
// --collect and RemainAfterElapse=no unload the units once they are done, so the same id can be
// scheduled again after its reminder fired.
//
// Safety: programs are started directly with an argument vector (posix_spawn), never through a
// shell, at the absolute paths found on PATH at start-up (relative PATH entries are skipped); ids
// are checked by the service; "--" keeps a title that starts with '-' from being read as an
// option; and '$' is written "$$" because the service manager expands $VARIABLES in a unit's
// command line. Every child runs with a timeout and is killed when it overruns.
//
// Available only when systemd-run, systemctl and notify-send are on PATH and the user's service
// manager answers "systemctl --user is-system-running" (running or degraded) within a second.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/NotificationBackend.h"

class SystemdNotificationBackend : public NotificationBackend {
public:
    struct RunResult {
        bool hasStarted = false;
        bool hasTimedOut = false;
        int exitCode = -1;   // -1 when it did not exit normally
        std::string output;  // the start of its standard output
    };
    // Runs the program at an absolute path with the given argument vector (argv[0] included).
    using Runner = std::function<RunResult(
        const std::string& program, const std::vector<std::string>& argv, double timeoutSeconds)>;
    // The absolute path of an executable found on PATH, or nothing.
    using ExecutableLookup = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr const char* UnitPrefix = "plinkwell-reminder-";
    static constexpr double ProbeTimeoutSeconds = 1.0;
    static constexpr double CommandTimeoutSeconds = 2.0;

    // The real PATH and processes.
    SystemdNotificationBackend();
    // Injected ones, for tests.
    SystemdNotificationBackend(ExecutableLookup lookup, Runner runner);

    bool Initialize() override;
    bool Schedule(const std::string& id, const std::string& title, const std::string& body,
                  double delaySeconds) override;
    bool Cancel(const std::string& id) override;
    bool CancelAll() override;

    // The argument vectors, exactly as run (argv[0] is the program's plain name).
    static std::vector<std::string> ScheduleArgv(const std::string& id, const std::string& title,
                                                 const std::string& body, double delaySeconds);
    static std::vector<std::string> CancelArgv(const std::string& id);
    static std::vector<std::string> CancelAllArgv();
    static std::vector<std::string> ProbeArgv();

    // "$" doubled, so the service manager passes the text through unchanged.
    static std::string EscapeForUnitCommandLine(const std::string& text);

    static std::optional<std::string> FindOnPath(const std::string& name);
    static RunResult RunProcess(const std::string& program, const std::vector<std::string>& argv,
                                double timeoutSeconds);

private:
    RunResult Run(const std::vector<std::string>& argv, double timeoutSeconds);
    void Report(const std::string& message) const;

    ExecutableLookup lookup;
    Runner runner;
    std::optional<std::string> systemdRunPath;
    std::optional<std::string> systemctlPath;
    bool isAvailable = false;
};
