// Reading what the game prints: the lines of its output and the fields of its JSON lines (dumps,
// widgets, events), without a JSON library.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestJson {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The number (or true/false as 1/0) after "key": in a JSON line; NaN when the key is missing.
inline double Field(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const std::size_t at = json.find(marker);
    if (at == std::string::npos) {
        return std::nan("");
    }
    const std::string rest = json.substr(at + marker.size());
    if (rest.rfind("true", 0) == 0) {
        return 1.0;
    }
    if (rest.rfind("false", 0) == 0) {
        return 0.0;
    }
    return std::strtod(rest.c_str(), nullptr);
}

// The raw JSON text after "key": up to the end of its value (a string, an array or a scalar).
inline std::string RawField(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const std::size_t at = json.find(marker);
    if (at == std::string::npos) {
        return "<missing>";
    }
    std::size_t end = at + marker.size();
    int depth = 0;
    bool isInString = false;
    for (; end < json.size(); ++end) {
        const char c = json[end];
        if (isInString) {
            if (c == '\\') {
                ++end;
            } else if (c == '"') {
                isInString = false;
            }
            continue;
        }
        if (c == '"') {
            isInString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return json.substr(at + marker.size(), end - at - marker.size());
}

}  // namespace TestJson
