// Moving a whole save in and out of the game as one readable, versioned JSON file: every key of
// the save store with its type, and the raw file "track.txt". An import is checked completely
// before anything is touched, and the save it replaces is kept aside.
#pragma once

#include <iosfwd>
#include <string>

class SaveTransfer {
public:
    static constexpr int FormatVersion = 1;
    static constexpr const char* FormatName = "plinkwell-save";

    // Writes the save in dataDir to `file` (replaced atomically). Returns the exit code: 0, or 1
    // with the reason on `err`.
    static int Export(const std::string& dataDir, const std::string& file, std::ostream& err);
    // Replaces the save in dataDir with the one in `file`, keeping the current one aside. Returns
    // 0, or 2 with the reason on `err` for a file that is refused (nothing is changed then), or 1
    // when the data directory could not take it.
    static int Import(const std::string& dataDir, const std::string& file, std::ostream& err);

    // The export text of the save in dataDir.
    static std::string ExportText(const std::string& dataDir);
    // Checks an export text completely; empty when it may be imported, else the reason.
    static std::string Check(const std::string& text);
};
