// Tells a damaged write-ahead log from one that only ends in a transaction a crash cut short:
// SQLite silently stops reading a log at its first bad frame, so commits written after damage
// would be lost without a word.
#pragma once

#include <string>

class WriteAheadLogCheck {
public:
    struct Verdict {
        bool isDamaged = false;
        long readableCommits = 0;  // commits SQLite will replay
        long lostCommits = 0;      // commits written after the damage, which it will not
        std::string what;          // the damage in words, empty when none
    };

    // Reads the log at `path` (a missing or empty log is sound). Opens it without blocking and
    // only as a regular file.
    static Verdict Inspect(const std::string& path);
    // The same over the log's bytes.
    static Verdict InspectBytes(const std::string& bytes);
};
