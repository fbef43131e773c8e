#include "platform/render/ShaderDialect.h"

#include <cstdio>
#include <cstring>

namespace {

// "MAJOR.MINOR" at the start of text (after the prefix), as GL and GL ES both begin theirs.
bool ReadNumbers(const char* text, int& major, int& minor) {
    return std::sscanf(text, "%d.%d", &major, &minor) == 2 && major >= 0 && minor >= 0;
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool ShaderDialect::FromVersionString(const char* version, ShaderDialect& dialect,
                                      std::string& problem) {
    const std::string shown = version != nullptr ? version : "none";
    if (version == nullptr) {
        problem = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the driver offers none";
        return false;
    }
    ShaderDialect found;
    int major = 0, minor = 0;
    // An OpenGL ES context says "OpenGL ES 3.0 ..." (the web's WebGL 2 is told as OpenGL ES 3.0
    // too); "OpenGL ES-CM 1.1" and "-CL" are the old fixed-function profiles.
    if (StartsWith(version, "OpenGL ES")) {
        found.isEs = true;
        const char* rest = version + std::strlen("OpenGL ES");
        if (*rest != ' ' || !ReadNumbers(rest + 1, major, minor) || major < 3) {
            problem = "OpenGL ES 3.0 is needed, the driver offers " + shown;
            return false;
        }
    } else if (StartsWith(version, "WebGL ")) {
        found.isEs = true;
        if (!ReadNumbers(version + std::strlen("WebGL "), major, minor) || major < 2) {
            problem = "WebGL 2 is needed, the browser offers " + shown;
            return false;
        }
        major = 3;  // WebGL 2 is OpenGL ES 3.0
        minor = 0;
    } else if (!ReadNumbers(version, major, minor) || major * 10 + minor < 33) {
        problem = "OpenGL 3.3 is needed, the driver offers " + shown;
        return false;
    }
    found.major = major;
    found.minor = minor;
    dialect = found;
    return true;
}
