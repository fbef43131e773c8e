/*
 * Loads each font twice, once from the desktop assets and once from the web data, and compares the
 * two through stb_truetype. The file-level checks come first, then the vertical metrics, then a
 * pass over the characters.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    // A file that can't be opened yields an empty vector rather than an error, which is why the
    // caller asserts on emptiness before parsing.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// The web's cut-down fonts draw every character the font atlas bakes (printable ASCII and
// Latin-1) with the very glyph metrics of the full fonts, so text lays out as on the desktop.
TEST(WebFontSubset, EveryBakedCharacterKeepsItsGlyphAndMetrics) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> full =
            ReadFile(std::string(PLINKWELL_ASSET_DIR) + "/" + name);
        const std::vector<unsigned char> cut =
            ReadFile(std::string(PLINKWELL_WEB_DATA_DIR) + "/" + name);
        ASSERT_FALSE(full.empty());
        ASSERT_FALSE(cut.empty());
        EXPECT_LT(cut.size() * 10, full.size()) << "the cut-down font is not much smaller";
        // stb_truetype keeps a pointer into the bytes it is given, so both vectors must outlive
        // these structs.
        stbtt_fontinfo fullFont, cutFont;
        ASSERT_NE(stbtt_InitFont(&fullFont, full.data(), 0), 0);
        ASSERT_NE(stbtt_InitFont(&cutFont, cut.data(), 0), 0);
        int fullAscent = 0, fullDescent = 0, fullGap = 0, ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&fullFont, &fullAscent, &fullDescent, &fullGap);
        stbtt_GetFontVMetrics(&cutFont, &ascent, &descent, &gap);
        EXPECT_EQ(ascent, fullAscent);
        EXPECT_EQ(descent, fullDescent);
        EXPECT_EQ(gap, fullGap);
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (c > 0x7E && c < 0xA0) {
                continue;  // the control characters between the two ranges
            }
            SCOPED_TRACE(c);
            // Glyph 0 is the font's missing-glyph box, so a dropped character would still return
            // metrics; this stops the test before they are compared.
            ASSERT_NE(stbtt_FindGlyphIndex(&cutFont, c), 0);
            int fullAdvance = 0, fullBearing = 0, advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&fullFont, c, &fullAdvance, &fullBearing);
            stbtt_GetCodepointHMetrics(&cutFont, c, &advance, &bearing);
            EXPECT_EQ(advance, fullAdvance);
            EXPECT_EQ(bearing, fullBearing);
            // A glyph without an outline, such as the space, leaves the outputs unwritten, so the
            // zeros make both sizes compare as 0.
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
            stbtt_GetCodepointBox(&fullFont, c, &fx0, &fy0, &fx1, &fy1);
            stbtt_GetCodepointBox(&cutFont, c, &x0, &y0, &x1, &y1);
            EXPECT_EQ(x1 - x0, fx1 - fx0);
            EXPECT_EQ(y1 - y0, fy1 - fy0);
        }
    }
}

}  // namespace
