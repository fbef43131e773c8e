// Text from a TrueType font: glyphs baked into alpha bitmaps per size bucket (regular and bold)
// and laid out into quads, UTF-8 for ASCII and Latin-1 (so "×" and "é" work). CPU only; the
// renderer uploads the bitmaps.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/VectorDrawList.h"

class FontAtlas {
public:
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> alpha;
    };
    struct GlyphQuad {
        glm::vec2 min{0.0f}, max{0.0f};      // pixels, origin bottom left
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the bitmap, v down
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the regular and the bold face; false with a reason when a file is missing or bad.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool IsLoaded() const;

    static int BucketCount();
    // The smallest bucket that draws fontSize pixels without blowing glyphs up much.
    static int BucketFor(float fontSize);
    static float BucketPixels(int bucket);
    // The bitmap of a bucket and face, baked on first use; key = bucket * 2 + bold.
    const Bitmap& GetBitmap(int key);

    // Lays out the text (lines split at '\n') in the box by the alignments; returns the bitmap
    // key the quads sample.
    int Layout(const std::string& utf8, float fontSize, bool isBold, TextAlign align,
               TextVerticalAlign verticalAlign, glm::vec2 boxCenter, glm::vec2 boxSize,
               std::vector<GlyphQuad>& out);
    // Width of the widest line and the height of all lines, in pixels.
    glm::vec2 Measure(const std::string& utf8, float fontSize, bool isBold);

    // Code points of a UTF-8 string; malformed bytes become '?'.
    static std::vector<std::uint32_t> DecodeUtf8(const std::string& utf8);

private:
    struct Face;
    struct Baked;
    Baked& Bake(int key);

    std::unique_ptr<Face> faces[2];
    std::vector<std::unique_ptr<Baked>> baked;
};
