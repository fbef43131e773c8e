// The debug log: developer lines written to the standard error stream. The last lines are kept
// so tests can read what was written.
#pragma once

#include <string>
#include <vector>

class DebugLog {
public:
    static void Log(const std::string& line);
    static const std::vector<std::string>& GetRecent();
    static void Clear();

private:
    static std::vector<std::string> recent;
};
