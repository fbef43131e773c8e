/*
 * Checks how the text a graphics context reports as its version is turned into a choice of shader
 * language. FromVersionString either fills in the dialect and returns true, or returns false and
 * explains itself in the problem text. Only strings are needed, so contexts of many kinds are
 * covered without creating one.
 */
#include "platform/render/ShaderDialect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GL_VERSION texts as desktop drivers, GLES drivers and browsers give them.
TEST(ShaderDialect, TheContextsVersionTextPicksTheShaderLanguage) {
    struct Case {
        const char* version;
        bool isEs;
        int major, minor;
    };
    // In the browser texts the number after "OpenGL ES" counts, not the WebGL one: "WebGL 2.0
    // (OpenGL ES 3.0 Chromium)" is 3.0.
    const Case cases[] = {
        {"3.3.0 NVIDIA 535.54.03", false, 3, 3},
        {"4.6 (Core Profile) Mesa 23.2.1-1", false, 4, 6},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", false, 4, 5},
        {"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, 3, 0},
        {"WebGL 2.0 (OpenGL ES 3.0 Chromium)", true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ShaderDialect dialect;
        std::string problem;
        ASSERT_TRUE(ShaderDialect::FromVersionString(c.version, dialect, problem)) << problem;
        EXPECT_EQ(dialect.IsEs(), c.isEs);
        EXPECT_EQ(dialect.Major(), c.major);
        EXPECT_EQ(dialect.Minor(), c.minor);
        // The line depends on the kind of context alone: a 4.6 context still gets 330 core and an
        // ES 3.2 one 300 es, so shaders are written for the lowest version accepted.
        EXPECT_STREQ(dialect.VersionLine(), c.isEs ? "#version 300 es\n" : "#version 330 core\n");
    }
}

// Too old a context, or no version at all, is refused with the text it gave; what was picked
// before stays as it was.
TEST(ShaderDialect, ContextsTooOldOrUnreadableAreRefusedWithTheirText) {
    // The minimum differs by kind: 3.2 is too old for desktop GL, which needs 3.3, while ES 3.2 is
    // accepted above.
    const char* const refused[] = {
        "3.2.0 Mesa 20.0",
        "2.1 Mesa 20.0",
        "OpenGL ES 2.0 Mesa 22.3.6",
        "OpenGL ES-CM 1.1",
        "WebGL 1.0 (OpenGL ES 2.0 Chromium)",
        "OpenGL ES",
        "",
        "garbage",
    };
    for (const char* version : refused) {
        SCOPED_TRACE(version);
        ShaderDialect dialect;
        std::string problem;
        EXPECT_FALSE(ShaderDialect::FromVersionString(version, dialect, problem));
        EXPECT_NE(problem.find("is needed"), std::string::npos) << problem;
        EXPECT_NE(problem.find(version), std::string::npos) << problem;
        EXPECT_FALSE(dialect.IsEs());
    }
    ShaderDialect dialect;
    std::string problem;
    // Kept out of the loop because searching the problem text for a null pointer would be
    // undefined. glGetString returns null when it fails.
    EXPECT_FALSE(ShaderDialect::FromVersionString(nullptr, dialect, problem));
    EXPECT_NE(problem.find("offers none"), std::string::npos) << problem;
}

}  // namespace
