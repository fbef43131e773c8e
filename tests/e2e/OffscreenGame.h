// The built game run as a child process in a scratch folder of its own, drawing offscreen with no
// sound: its runtime folder (xdg/), its cache (cache/) and its save (data/) live in the folder,
// which goes with the object, so tests running at the same time never share one. Its wall clock
// is pinned, so the clocks on the stages draw the same in every run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "e2e/GameProcess.h"

class OffscreenGame {
public:
    explicit OffscreenGame(const std::string& prefix) : dir(prefix) {
        dir.MakeDir("xdg");
        dir.MakeDir("data");
    }

    const std::string& Path() const { return dir.path; }
    std::string operator/(const std::string& name) const { return dir / name; }
    std::string DataDir() const { return dir / "data"; }

    // Runs `binary` with `args`, offscreen; `env` adds to (or overrides) the environment.
    // Returns the exit status, -1 when it did not exit.
    int RunProgram(const std::string& binary, std::vector<std::string> args,
                   const std::vector<std::string>& env = {},
                   const std::filesystem::path& outPath = "/dev/null",
                   const std::filesystem::path& errPath = "/dev/null") const {
        args.insert(args.begin(), binary);
        // Under the sanitizer build the GL driver's own allocations, still held when it is
        // unloaded at exit, would read as leaks of ours; the in-process tests keep leak checks.
        std::vector<std::string> all = {"SDL_VIDEODRIVER=offscreen",
                                        "SDL_AUDIODRIVER=dummy",
                                        "XDG_RUNTIME_DIR=" + (dir / "xdg"),
                                        "XDG_CACHE_HOME=" + (dir / "cache"),
                                        "PLINKWELL_SCREENSHOT_CLOCK=1800000000",
                                        "ASAN_OPTIONS=detect_leaks=0"};
        all.insert(all.end(), env.begin(), env.end());
        return GameProcess::Run(args, all, outPath, errPath);
    }
    int Run(std::vector<std::string> args, const std::vector<std::string>& env = {},
            const std::filesystem::path& outPath = "/dev/null",
            const std::filesystem::path& errPath = "/dev/null") const {
        return RunProgram(GameProcess::BinaryPath(), std::move(args), env, outPath, errPath);
    }

    // Renders `frames` frames from the save in data/ (seed 1) and saves the last as `file` in the
    // folder; `args` and `env` add to the run.
    int Shoot(const std::string& file, int frames, const std::vector<std::string>& args = {},
              const std::vector<std::string>& env = {}) const {
        std::vector<std::string> all = {
            "--screenshot", dir / file, "--frames", std::to_string(frames),
            "--data-dir",   DataDir(),  "--seed",   "1"};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, env);
    }

private:
    ScratchDir dir;
};
