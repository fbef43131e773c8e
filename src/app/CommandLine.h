// The game's command-line flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool isHeadless = false;
    std::optional<long> frames;  // stop after this many frames
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> scriptPath;
    std::optional<std::string> screenshotPath;
    std::optional<std::string> ads;         // always | never | a fill rate 0..1
    bool isVersion = false;                 // print the version and exit
    std::optional<std::string> exportSave;  // write the save to this file and exit
    std::optional<std::string> importSave;  // replace the save with this file and exit
    bool isHelp = false;                    // print the usage and exit
    std::optional<std::string> iconDir;     // draw the icon's pictures into this folder and exit
    bool isDebugControls = false;           // start with the on-screen debug controls shown
    // How the window smooths edges: auto | off | smooth | multisample.
    std::optional<std::string> antiAliasing;
    // Whether the work that only shows (poses, particles, swaying props) runs: by default only
    // where frames are drawn. Set, not parsed, by tests that play a session both ways.
    std::optional<bool> presents;
    // The window's first size in pixels, width then height (a screenshot's size).
    std::optional<std::pair<int, int>> windowSize;
    static constexpr int MinWindowSide = 180;
    static constexpr int MaxWindowSide = 8192;

    // Parses argv; on a bad flag returns nothing and sets error to a one-line reason.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
    // "plinkwell 1.0.0" and a line break.
    static std::string VersionLine();
};
