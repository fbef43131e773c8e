/*
 * Checks how reminders become systemd-run, systemctl and notify-send commands, and how such
 * commands are found and run. The first tests compare the built argument lists word for word. The
 * next ones put the backend under a NotificationService on a fake machine, which answers each run
 * from a script and records it, so nothing reaches the real user manager. The last ones start real
 * processes and look programs up on a changed PATH. Initialize comes before Schedule wherever a
 * service is used, and its probe is recorded like other runs.
 */
#include "platform/notifications/SystemdNotificationBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NativeOnly.h"
#include "ScratchDir.h"
#include "platform/notifications/NotificationService.h"

namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;
using RunResult = SystemdNotificationBackend::RunResult;

// A machine described by which programs it has and how they answer; records every run.
struct FakeMachine {
    // Program name to full path; erasing an entry makes the lookup fail as if the program were not
    // installed.
    std::map<std::string, std::string> installed = {{"systemd-run", "/usr/bin/systemd-run"},
                                                    {"systemctl", "/usr/bin/systemctl"},
                                                    {"notify-send", "/usr/bin/notify-send"}};
    // The fields are, in order, whether it started, whether it timed out, its exit code and its
    // output.
    RunResult probeAnswer{true, false, 0, "running\n"};
    std::vector<int> scheduleExitCodes;  // consumed in order; 0 once exhausted
    std::vector<std::pair<std::string, Argv>> runs;

    // Both callbacks capture this, so the machine must outlive the backend and the service that
    // owns it. The tests declare the machine first for that reason.
    std::unique_ptr<SystemdNotificationBackend> Backend() {
        return std::make_unique<SystemdNotificationBackend>(
            [this](const std::string& name) -> std::optional<std::string> {
                const auto found = installed.find(name);
                return found == installed.end() ? std::nullopt
                                                : std::optional<std::string>(found->second);
            },
            [this](const std::string& program, const Argv& argv, double) {
                runs.push_back({program, argv});
                // The probe is recognised by its whole argument list, as other systemctl calls
                // must get the plain answer below.
                if (argv == SystemdNotificationBackend::ProbeArgv()) {
                    return probeAnswer;
                }
                int code = 0;
                // Only systemd-run uses up the scripted exit codes. The systemctl stop between two
                // tries succeeds with 0 and leaves the list as it is.
                if (argv[0] == "systemd-run" && !scheduleExitCodes.empty()) {
                    code = scheduleExitCodes.front();
                    scheduleExitCodes.erase(scheduleExitCodes.begin());
                }
                return RunResult{true, false, code, ""};
            });
    }
};

// Sets PATH for its scope and then restores it, or removes it if there was none. The environment
// belongs to the whole process, so nothing else may depend on PATH meanwhile.
class PathOverride {
public:
    explicit PathOverride(const std::string& path) {
        const char* old = std::getenv("PATH");
        if (old != nullptr) {
            // Copied now, because the setenv below may invalidate the pointer that getenv
            // returned.
            saved = old;
        }
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() {
        if (saved) {
            setenv("PATH", saved->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    std::optional<std::string> saved;
};

}  // namespace

TEST(SystemdNotificationBackend, AReminderBecomesATransientUserTimerRunningNotifySend) {
    // The delay of 64800 seconds is 18 hours. The id becomes part of the unit's name, and that
    // name is how a later cancel finds the timer.
    EXPECT_EQ(SystemdNotificationBackend::ScheduleArgv("reminder-18h", "Water You Up To?",
                                                       "Why not come play some Plinkwell to relax?",
                                                       64800.0),
              (Argv{"systemd-run", "--user", "--collect", "--on-active=64800",
                    "--unit=plinkwell-reminder-reminder-18h", "--timer-property=AccuracySec=1s",
                    "--timer-property=RemainAfterElapse=no", "notify-send", "--app-name=Plinkwell",
                    "--", "Water You Up To?", "Why not come play some Plinkwell to relax?"}));
    EXPECT_EQ(SystemdNotificationBackend::CancelArgv("reminder-18h"),
              (Argv{"systemctl", "--user", "stop", "plinkwell-reminder-reminder-18h.timer"}));
    // The pattern matches the units by their common prefix, so no list of ids is needed.
    EXPECT_EQ(SystemdNotificationBackend::CancelAllArgv(),
              (Argv{"systemctl", "--user", "stop", "plinkwell-reminder-*.timer"}));
}

// Delays are rounded up to whole seconds and are at least one: 0.2 gives 1, 1.5 gives 2 and 0
// gives 1. In the texts a dollar sign is doubled, while quotes, newlines and percent signs stay as
// they are.
TEST(SystemdNotificationBackend, TextReachesNotifySendUnchangedAndDelaysRoundUpToWholeSeconds) {
    struct Case {
        std::string title;
        std::string body;
        double delay;
        std::string onActive;
        std::string writtenTitle;
        std::string writtenBody;
    };
    const Case cases[] = {
        // After "--", a leading dash is text; the manager would expand $HOME, so it is doubled.
        {"-rf $HOME", "costs $5; `id` && $(reboot)", 0.2, "--on-active=1", "-rf $$HOME",
         "costs $$5; `id` && $$(reboot)"},
        {"It's \"quoted\"", "two\nlines", 1.5, "--on-active=2", "It's \"quoted\"", "two\nlines"},
        {"", "", 0.0, "--on-active=1", "", ""},
        {"%n %i", "100%", 7 * 86400.0, "--on-active=604800", "%n %i", "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Argv argv = SystemdNotificationBackend::ScheduleArgv("x", c.title, c.body, c.delay);
        // An ASSERT, because the fixed positions below are read only if the list has its full
        // length. Empty texts must still take up their two places.
        ASSERT_EQ(argv.size(), 12u);
        EXPECT_EQ(argv[3], c.onActive);
        EXPECT_EQ(argv[9], "--");
        EXPECT_EQ(argv[10], c.writtenTitle);
        EXPECT_EQ(argv[11], c.writtenBody);
    }
}

TEST(SystemdNotificationBackend, IsUnavailableWithoutItsProgramsOrAnAnsweringUserManager) {
    struct Case {
        const char* what;
        // The program to remove from the machine, or null to leave all of them.
        const char* missing;
        RunResult probe;
        bool isAvailable;
    };
    // The printed state decides and not the exit code: degraded and offline both exit with 1, yet
    // only degraded counts as available.
    const Case cases[] = {
        {"all there, running", nullptr, {true, false, 0, "running\n"}, true},
        {"degraded still runs timers", nullptr, {true, false, 1, "degraded\n"}, true},
        {"no systemd-run", "systemd-run", {true, false, 0, "running\n"}, false},
        {"no systemctl", "systemctl", {true, false, 0, "running\n"}, false},
        {"no notify-send", "notify-send", {true, false, 0, "running\n"}, false},
        {"no user manager", nullptr, {true, false, 1, "offline\n"}, false},
        {"no bus at all", nullptr, {true, false, 1, ""}, false},
        {"the probe hangs", nullptr, {true, true, -1, ""}, false},
        {"the probe cannot start", nullptr, {false, false, -1, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        if (c.missing != nullptr) {
            machine.installed.erase(c.missing);
        }
        machine.probeAnswer = c.probe;
        NotificationService service(machine.Backend());
        service.Initialize();
        EXPECT_EQ(service.IsInitialized(), c.isAvailable);
        if (c.missing != nullptr) {
            // The programs are looked up before the probe, so a missing one settles the matter
            // without starting a process.
            EXPECT_TRUE(machine.runs.empty()) << "nothing runs when a program is missing";
        } else {
            ASSERT_EQ(machine.runs.size(), 1u);
            EXPECT_EQ(machine.runs[0].first, "/usr/bin/systemctl");
        }
        // Drops the probe, so that what is recorded next comes from Schedule alone.
        machine.runs.clear();
        EXPECT_EQ(service.Schedule("reminder", "T", "B", 60.0), c.isAvailable);
        EXPECT_EQ(machine.runs.empty(), !c.isAvailable);
    }
}

TEST(SystemdNotificationBackend, RunsTheBuiltCommandsAtThePathsFoundOnPath) {
    FakeMachine machine;
    // A path unlike the usual one shows that the looked-up path is what gets run. The argument
    // list still begins with the bare program name.
    machine.installed["systemd-run"] = "/opt/sd/bin/systemd-run";
    NotificationService service(machine.Backend());
    service.Initialize();
    ASSERT_TRUE(service.IsInitialized());
    machine.runs.clear();

    ASSERT_TRUE(service.Schedule("reminder-3d", "Dew You Want To Help?", "Pool!", 259200.0));
    service.CancelAll();
    ASSERT_EQ(machine.runs.size(), 2u);
    EXPECT_EQ(machine.runs[0].first, "/opt/sd/bin/systemd-run");
    EXPECT_EQ(machine.runs[0].second,
              SystemdNotificationBackend::ScheduleArgv("reminder-3d", "Dew You Want To Help?",
                                                       "Pool!", 259200.0));
    EXPECT_EQ(machine.runs[1].first, "/usr/bin/systemctl");
    EXPECT_EQ(machine.runs[1].second, SystemdNotificationBackend::CancelAllArgv());
}

TEST(SystemdNotificationBackend, ANameStillTakenIsFreedAndScheduledOnceMore) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    struct Case {
        std::vector<int> exitCodes;
        bool isScheduled;
        std::size_t runCount;
    };
    // With {1, 0} the first try fails, the unit is stopped and the second try succeeds. With {1,
    // 1} the second fails too and there is no third, so both cases make three runs.
    const Case cases[] = {{{1, 0}, true, 3}, {{1, 1}, false, 3}};
    for (const Case& c : cases) {
        FakeMachine machine;
        NotificationService service(machine.Backend());
        service.Initialize();
        machine.runs.clear();
        machine.scheduleExitCodes = c.exitCodes;
        testing::internal::CaptureStderr();
        EXPECT_EQ(service.Schedule("reminder", "T", "B", 60.0), c.isScheduled);
        const std::string reported = testing::internal::GetCapturedStderr();
        ASSERT_EQ(machine.runs.size(), c.runCount);
        EXPECT_EQ(machine.runs[1].second, SystemdNotificationBackend::CancelArgv("reminder"));
        // A reminder the backend could not schedule must not be listed as pending.
        EXPECT_EQ(service.Pending().size(), c.isScheduled ? 1u : 0u);
        EXPECT_EQ(reported.empty(), c.isScheduled) << reported;
    }
}

TEST(SystemdNotificationBackend, ProcessesGetTheirArgumentsVerbatimWithNoShell) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    const std::optional<std::string> echo = SystemdNotificationBackend::FindOnPath("echo");
    ASSERT_TRUE(echo.has_value());
    // The arguments hold a command substitution, a wildcard and two spaces in a row, all of which
    // a shell would change. The list's first entry is the program's own name, which echo does not
    // print.
    const RunResult result = SystemdNotificationBackend::RunProcess(
        *echo, {"echo", "$(id)", "`id`;", "*", "a  b"}, 60.0);
    EXPECT_TRUE(result.hasStarted);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "$(id) `id`; * a  b\n");

    const std::optional<std::string> falseProgram = SystemdNotificationBackend::FindOnPath("false");
    ASSERT_TRUE(falseProgram.has_value());
    // A program that ran and failed gives its exit code; one that could not be started is told
    // apart by hasStarted.
    EXPECT_EQ(SystemdNotificationBackend::RunProcess(*falseProgram, {"false"}, 60.0).exitCode, 1);
    EXPECT_FALSE(SystemdNotificationBackend::RunProcess("/nonexistent/program", {"program"}, 60.0)
                     .hasStarted);
}

TEST(SystemdNotificationBackend, AProcessThatOverrunsItsTimeoutIsKilled) {
    PLINKWELL_NATIVE_ONLY("runs a child process");
    const std::optional<std::string> sleepProgram = SystemdNotificationBackend::FindOnPath("sleep");
    ASSERT_TRUE(sleepProgram.has_value());
    // The sleep of 30 seconds is far longer than the 0.2 allowed, so the run can only end by the
    // timeout. The exit code is then -1, as the program never gave one.
    const RunResult result =
        SystemdNotificationBackend::RunProcess(*sleepProgram, {"sleep", "30"}, 0.2);
    EXPECT_TRUE(result.hasStarted);
    EXPECT_TRUE(result.hasTimedOut);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(SystemdNotificationBackend, PathLookupSkipsRelativeEntriesAndNonExecutables) {
    const ScratchDir dir("notify-path");
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    // Sets the permissions explicitly, since the executable bit is what the lookup has to tell the
    // two files apart by.
    const auto makeFile = [](const fs::path& path, bool isExecutable) {
        std::ofstream(path) << "#!/bin/true\n";
        fs::permissions(path, isExecutable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    makeFile(bin / "notify-send", true);
    makeFile(bin / "systemd-run", false);
    fs::create_directory(bin / "systemctl");  // a directory is not a program

    {
        // Four entries: the current directory, a relative path, an empty one, which by custom also
        // means the current directory, and the absolute bin. Only the last may be searched.
        PathOverride path(".:relative/bin::" + bin.string());
        EXPECT_EQ(SystemdNotificationBackend::FindOnPath("notify-send"),
                  (bin / "notify-send").string());
        EXPECT_FALSE(SystemdNotificationBackend::FindOnPath("systemd-run").has_value());
        EXPECT_FALSE(SystemdNotificationBackend::FindOnPath("systemctl").has_value());
        // Joined to bin this would name the real notify-send, so it is the slash in the name that
        // must rule it out.
        EXPECT_FALSE(SystemdNotificationBackend::FindOnPath("../bin/notify-send").has_value());
    }
    {
        // Running from the directory itself: the "." entry must still not find it.
        const fs::path previous = fs::current_path();
        // The working directory belongs to the whole process, so it is put back before the scope
        // ends.
        fs::current_path(bin);
        PathOverride path(".");
        EXPECT_FALSE(SystemdNotificationBackend::FindOnPath("notify-send").has_value());
        fs::current_path(previous);
    }
}
