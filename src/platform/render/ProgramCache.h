// Keeps the driver's linked shader programs between launches, one file per program in a folder,
// named by a hash of the driver and the sources it was built from, so that a later launch hands
// the driver its own binary instead of compiling again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProgramCache {
public:
    // A program as the driver gave it: its binary format and bytes.
    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };
    // What one file holds: the driver it came from, the hash of its sources, the binary.
    struct Entry {
        std::string driver;
        std::uint64_t sourceHash = 0;
        Binary binary;
    };

    // `directory` empty keeps nothing. `driver` names the driver exactly (its renderer and
    // version strings): a binary is handed back only to the driver that made it.
    ProgramCache(std::string directory, std::string driver);

    // The kept binary of the program built from `sources`, if one is sound: a missing, damaged,
    // cut short or foreign file reads as none. Its bytes are trusted only to be handed to the
    // driver, which may still refuse them.
    std::optional<Binary> Find(const std::vector<std::string_view>& sources) const;
    // Keeps the binary of the program built from `sources`, written to a temporary file and
    // renamed over the old one, so that a reader never sees half a file. False when it could not
    // be written; the game goes on without it.
    bool Store(const std::vector<std::string_view>& sources, const Binary& binary) const;
    // The file that holds the program built from `sources` (empty without a directory).
    std::string PathFor(const std::vector<std::string_view>& sources) const;

    // The file's contents; none for anything but a whole, unchanged file of this format.
    static std::optional<Entry> ReadFile(const std::string& path);
    static bool WriteFile(const std::string& path, const Entry& entry);

    // Where a player's programs are kept: beside the save when --data-dir names it, else
    // $XDG_CACHE_HOME/plinkwell when that is absolute, else $HOME/.cache/plinkwell; empty when
    // none of them is usable.
    static std::string ResolveDirectory(const std::optional<std::string>& cliDataDir,
                                        const char* xdgCacheHome, const char* home);

private:
    std::uint64_t HashOf(const std::vector<std::string_view>& sources) const;

    std::string directory;
    std::string driver;
};
