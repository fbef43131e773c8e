/*
 * Checks how text becomes textured quads: decoding UTF-8, loading a pair of font files, laying
 * lines out in a box, and choosing a bitmap size. The fixture loads both fonts before each of its
 * tests, then lays out short strings at one fixed size in one fixed box. The resulting quads are
 * reduced to their extents, so the tests compare edges and centres with the box, not exact glyph
 * positions. Decoding and failed loading run without the fixture, as they need no loaded font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"

namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs on a font that did
        // not load.
        ASSERT_TRUE(font.Load(PLINKWELL_ASSET_DIR "/DejaVuSans.ttf",
                              PLINKWELL_ASSET_DIR "/DejaVuSans-Bold.ttf", error))
            << error;
    }
    std::vector<FontAtlas::GlyphQuad> Lay(const std::string& text, TextAlign align,
                                          TextVerticalAlign vertical = TextVerticalAlign::Middle) {
        std::vector<FontAtlas::GlyphQuad> quads;
        // The box is centred on (500, 300) and measures 400 by 200, so it spans x 300 to 700 and y
        // 200 to 400, with y growing upward.
        font.Layout(text, 40.0f, true, align, vertical, {500.0f, 300.0f}, {400.0f, 200.0f}, quads);
        return quads;
    }
    static glm::vec2 Min(const std::vector<FontAtlas::GlyphQuad>& q) {
        // With no quads the huge start value comes back unchanged, so check the quad count before
        // relying on the result.
        glm::vec2 m{1e9f};
        for (const auto& g : q) {
            m = glm::min(m, g.min);
        }
        return m;
    }
    static glm::vec2 Max(const std::vector<FontAtlas::GlyphQuad>& q) {
        glm::vec2 m{-1e9f};
        for (const auto& g : q) {
            m = glm::max(m, g.max);
        }
        return m;
    }
    FontAtlas font;
};

}  // namespace

TEST(FontAtlasUtf8Test, DecodesAsciiLatinOneAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // Some literals are split because a hex escape swallows following hex digits: "\x973" would be
    // one escape. C3 97 decodes as 3 * 64 + 0x17 = 0xD7. A bad byte costs one '?' and decoding
    // resumes at the next byte.
    const std::vector<Case> cases = {
        {"Ab 1", {'A', 'b', ' ', '1'}},
        {"2\xC3\x97"
         "3",
         {'2', 0xD7, '3'}},                      // ×
        {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},  // é
        {"\xE2\x82\xAC", {0x20AC}},              // € (three bytes)
        {"a\xC3", {'a', '?'}},                   // cut short
        {"\xFF"
         "b",
         {'?', 'b'}},           // not a lead byte
        {"\xC3(", {'?', '('}},  // bad continuation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontAtlas::DecodeUtf8(c.text), c.expected) << c.text;
    }
}

TEST(FontAtlasLoadTest, AMissingOrDamagedFontIsAClearError) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // This file exists but holds no font, so the failure comes from its contents and not from
    // opening it.
    EXPECT_FALSE(font.Load(PLINKWELL_ASSET_DIR "/DejaVu-LICENSE.txt",
                           PLINKWELL_ASSET_DIR "/DejaVu-LICENSE.txt", error));
    EXPECT_FALSE(font.IsLoaded());
    std::vector<FontAtlas::GlyphQuad> quads;
    font.Layout("text", 20.0f, false, TextAlign::Left, TextVerticalAlign::Top, {0, 0}, {100, 20},
                quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(FontAtlasTest, AlignmentPlacesTheLineInTheBox) {
    const auto centred = Lay("Plinkwell", TextAlign::Center);
    ASSERT_EQ(centred.size(), 9u);
    EXPECT_NEAR((Min(centred).x + Max(centred).x) * 0.5f, 500.0f, 4.0f);
    // The slack is wider than for x because the word has tall letters but no descenders, so its
    // ink need not centre on the line.
    EXPECT_NEAR((Min(centred).y + Max(centred).y) * 0.5f, 300.0f, 8.0f);
    const auto left = Lay("Plinkwell", TextAlign::Left);
    EXPECT_NEAR(Min(left).x, 300.0f, 5.0f);
    const auto right = Lay("Plinkwell", TextAlign::Right);
    EXPECT_NEAR(Max(right).x, 700.0f, 5.0f);
    const auto top = Lay("Plinkwell", TextAlign::Center, TextVerticalAlign::Top);
    EXPECT_LE(Max(top).y, 400.0f + 1.0f);
    EXPECT_GT(Max(top).y, 370.0f);
}

TEST_F(FontAtlasTest, LineBreaksStackLinesAndSpacesDrawNothing) {
    const auto one = Lay("ab", TextAlign::Center);
    const auto two = Lay("ab\nab", TextAlign::Center);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_GT(two[0].min.y, two[2].max.y - 5.0f);  // the first line is above the second
    EXPECT_NEAR(two[0].min.x, two[2].min.x, 0.01f);
    // A space still decodes to a code point but yields no quad.
    EXPECT_EQ(Lay("a b", TextAlign::Left).size(), 2u);
    const glm::vec2 size1 = font.Measure("ab", 40.0f, true);
    const glm::vec2 size2 = font.Measure("ab\nab", 40.0f, true);
    // Width is that of the widest line, while height grows by one line per break.
    EXPECT_FLOAT_EQ(size1.x, size2.x);
    EXPECT_NEAR(size2.y, size1.y * 2.0f, 0.01f);
    (void)one;
}

TEST_F(FontAtlasTest, TheMultiplicationSignHasItsOwnGlyph) {
    const auto times = Lay("\xC3\x97", TextAlign::Center);
    const auto unknown = Lay("?", TextAlign::Center);
    ASSERT_EQ(times.size(), 1u);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(times[0].uvMin, unknown[0].uvMin);
    // A code point the atlas lacks falls back to '?'.
    const auto euro = Lay("\xE2\x82\xAC", TextAlign::Center);
    ASSERT_EQ(euro.size(), 1u);
    EXPECT_EQ(euro[0].uvMin, unknown[0].uvMin);
}

TEST_F(FontAtlasTest, BucketsCoverSmallAndHugeSizes) {
    EXPECT_EQ(FontAtlas::BucketFor(1.0f), 0);
    EXPECT_EQ(FontAtlas::BucketFor(10000.0f), FontAtlas::BucketCount() - 1);
    for (float size : {12.0f, 30.0f, 64.0f, 120.0f}) {
        // A bucket may fall up to 8% short of the requested size: for 12 pixels, 11.04 is enough.
        EXPECT_GE(FontAtlas::BucketPixels(FontAtlas::BucketFor(size)), size * 0.92f);
        // Bitmaps are indexed two to a bucket; this reads the second of the pair.
        const FontAtlas::Bitmap& bitmap = font.GetBitmap(FontAtlas::BucketFor(size) * 2 + 1);
        EXPECT_GT(bitmap.width, 0);
        EXPECT_EQ(bitmap.alpha.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
    }
}
