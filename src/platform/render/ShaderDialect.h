// Which GLSL a GL context compiles, read from its GL_VERSION text: OpenGL ES 3 and WebGL 2 take
// "#version 300 es", desktop OpenGL 3.3 and newer "#version 330 core". Needs no context itself.
#pragma once

#include <string>

class ShaderDialect {
public:
    // The dialect of a context whose GL_VERSION reads `version` (nullptr when it gave none).
    // False, with the reason in `problem`, for a context older than OpenGL 3.3 or OpenGL ES 3.0
    // (WebGL 2), or a text that names no version.
    static bool FromVersionString(const char* version, ShaderDialect& dialect,
                                  std::string& problem);

    bool IsEs() const { return isEs; }
    int Major() const { return major; }
    int Minor() const { return minor; }
    // The line every shader source starts with.
    const char* VersionLine() const { return isEs ? "#version 300 es\n" : "#version 330 core\n"; }

private:
    bool isEs = false;
    int major = 3;
    int minor = 3;
};
