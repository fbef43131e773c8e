/*
 * Candidates builds an ordered list of folders from text alone, without touching the disk; Find
 * then tests them in that order and stops at the first match. The order of the list is thus the
 * order of preference.
 */
#include "platform/assets/AssetLocator.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void AddPlace(std::vector<std::string>& places, const fs::path& place) {
    if (place.empty()) {
        return;
    }
    // Normalising is textual: "/opt/game/bin/../assets/" becomes "/opt/game/assets", but symbolic
    // links are not followed.
    std::string text = place.lexically_normal().string();
    // "dir/" and "dir" are the same place.
    while (text.size() > 1 && text.back() == '/') {
        // The size test above keeps the root "/" from becoming empty.
        text.pop_back();
    }
    // A repeated place keeps its earlier position.
    for (const std::string& known : places) {
        if (known == text) {
            return;
        }
    }
    places.push_back(std::move(text));
}

}  // namespace

std::vector<std::string> AssetLocator::Candidates(const std::string& overrideDir,
                                                  const std::string& programDir,
                                                  const std::string& assetsFromProgram,
                                                  const std::string& installedDir) {
    std::vector<std::string> places;
    AddPlace(places, overrideDir);
    if (!programDir.empty()) {
        if (!assetsFromProgram.empty()) {
            AddPlace(places, fs::path(programDir) / assetsFromProgram);
        }
        AddPlace(places, fs::path(programDir) / "assets");
    }
    AddPlace(places, installedDir);
    return places;
}

std::optional<std::string> AssetLocator::Find(const std::vector<std::string>& candidates,
                                              std::string& error) {
    for (const std::string& dir : candidates) {
        std::error_code ignored;
        // With an error code, a place that cannot be examined counts as no match instead of
        // throwing.
        if (fs::is_regular_file(fs::path(dir) / MarkerFile, ignored)) {
            return dir;
        }
    }
    // Reached only when no place matched; on success error keeps its old content.
    error = std::string("cannot find the game's assets (") + MarkerFile + "); looked in";
    if (candidates.empty()) {
        error += " no place at all";
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        error += i == 0 ? " " : ", ";
        error += candidates[i];
    }
    return std::nullopt;
}
