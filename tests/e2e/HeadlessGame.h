// The built game run headless as a child process on scripts, in a scratch folder of its own that
// goes with the object: each run's script, output and complaints are files there, and a run hands
// back its exit status, its output lines (the dumps and events) and what it wrote on stderr.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "e2e/GameProcess.h"
#include "e2e/TestJson.h"

struct HeadlessRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
    std::string err;
};

class HeadlessGame {
public:
    explicit HeadlessGame(const std::string& prefix) : dir(prefix) {}

    std::string operator/(const std::string& name) const { return dir / name; }

    // Runs `--headless <flags> --script <script>`.
    HeadlessRun Run(const std::string& script, const std::vector<std::string>& flags) {
        const std::string run = std::to_string(++runs);
        const std::string scriptPath = dir / ("script" + run + ".txt");
        std::ofstream(scriptPath) << script;
        const std::string outPath = dir / ("out" + run + ".txt");
        const std::string errPath = dir / ("err" + run + ".txt");
        std::vector<std::string> args = {PLINKWELL_BINARY, "--headless"};
        args.insert(args.end(), flags.begin(), flags.end());
        args.insert(args.end(), {"--script", scriptPath});
        HeadlessRun result;
        result.exitCode = GameProcess::Run(args, {}, outPath, errPath);
        result.lines = TestJson::Lines(TestJson::ReadFile(outPath));
        result.err = TestJson::ReadFile(errPath);
        return result;
    }

private:
    ScratchDir dir;
    int runs = 0;
};
