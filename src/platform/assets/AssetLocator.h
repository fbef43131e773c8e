// Finds the folder with the game's assets (its font), so that an installed, a moved and a
// build-tree program all find theirs, and a missing folder is told rather than drawn blank.
#pragma once

#include <optional>
#include <string>
#include <vector>

class AssetLocator {
public:
    // A folder holds the assets when it holds this file.
    static constexpr const char* MarkerFile = "DejaVuSans.ttf";

    // The places to look, in order: the override (PLINKWELL_ASSET_DIR), then relative to the
    // program's folder (the installed layout's path from bin/ to the assets, then assets/ beside
    // the program, as in a build tree), then the folder the game was installed to. Empty
    // inputs add nothing; every place is given in its plain form, without "." or "..".
    static std::vector<std::string> Candidates(const std::string& overrideDir,
                                               const std::string& programDir,
                                               const std::string& assetsFromProgram,
                                               const std::string& installedDir);

    // The first candidate holding the marker file. With none, returns nothing and sets error to
    // a line naming every place looked in.
    static std::optional<std::string> Find(const std::vector<std::string>& candidates,
                                           std::string& error);
};
