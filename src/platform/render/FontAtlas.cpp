/*
 * Turns UTF-8 text into textured quads, baking the glyph bitmaps of a size only when it is first
 * needed. Load has to succeed first; Measure and Layout then fold size bucket and weight into one
 * key and take the glyph metrics from Bake, which fills that key's slot once and afterwards just
 * returns it. Both scale the baked metrics by fontSize over the bucket's pixels and look
 * characters up through FindChar, so measured and drawn widths agree. The key Layout returns is
 * the one to pass to GetBitmap for its quads.
 */
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {
// Ascending, since BucketFor takes the first size that is large enough.
constexpr float BucketSizes[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f, 112.0f, 160.0f};
constexpr int NumBuckets = static_cast<int>(sizeof(BucketSizes) / sizeof(BucketSizes[0]));
// Printable ASCII, then Latin-1's printable half.
constexpr int RangeStarts[2] = {32, 160};
// The ranges cover 32 to 126 and 160 to 255, which leaves out the control codes between them.
constexpr int RangeCounts[2] = {95, 96};
}  // namespace

// info keeps a pointer into data, so the bytes must neither move nor go while the face is in use.
// Load moves only the unique_ptr, which leaves them in place.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Metrics are in pixels at the bucket's own size. chars has one table per range, indexed by code
// point minus the range's start; empty tables tell Measure and Layout that there is nothing to lay
// out.
struct FontAtlas::Baked {
    Bitmap bitmap;
    std::vector<stbtt_packedchar> chars[2];
    float pixels = 0.0f;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    bool isReady = false;
};

FontAtlas::FontAtlas() {
    // One slot per bucket and face, 8 * 2 = 16, each null until Bake is first asked for it.
    baked.resize(static_cast<std::size_t>(NumBuckets * 2));
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath,
                     std::string& error) {
    const std::string paths[2] = {regularPath, boldPath};
    for (int i = 0; i < 2; ++i) {
        std::ifstream file(paths[i], std::ios::binary);
        if (!file) {
            error = "cannot open font " + paths[i];
            return false;
        }
        auto face = std::make_unique<Face>();
        // Read whole: a byte at a time through a stream iterator takes milliseconds.
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        if (size > 0) {
            face->data.resize(static_cast<std::size_t>(size));
            file.read(reinterpret_cast<char*>(face->data.data()), size);
            // Cuts the buffer to what was really read, so a short read leaves no zeros posing as
            // font data.
            face->data.resize(static_cast<std::size_t>(std::max<std::streamoff>(file.gcount(), 0)));
        }
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (face->data.size() < 12 || offset < 0 ||
            stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
            error = "not a usable TrueType font: " + paths[i];
            return false;
        }
        faces[i] = std::move(face);
    }
    return true;
}

bool FontAtlas::IsLoaded() const {
    return faces[0] && faces[1];
}

int FontAtlas::BucketCount() {
    return NumBuckets;
}

int FontAtlas::BucketFor(float fontSize) {
    for (int i = 0; i < NumBuckets; ++i) {
        // Lets glyphs be enlarged by up to 1 / 0.92, about 9%, before moving on: 30 needs 27.6 and
        // stays in the 28 bucket, 31 needs 28.52 and goes to 40. Sizes above about 174 fall
        // through to the last bucket and are enlarged further.
        if (BucketSizes[i] >= fontSize * 0.92f) {
            return i;
        }
    }
    return NumBuckets - 1;
}

float FontAtlas::BucketPixels(int bucket) {
    return BucketSizes[std::clamp(bucket, 0, NumBuckets - 1)];
}

FontAtlas::Baked& FontAtlas::Bake(int key) {
    key = std::clamp(key, 0, NumBuckets * 2 - 1);
    auto& slot = baked[static_cast<std::size_t>(key)];
    if (!slot) {
        slot = std::make_unique<Baked>();
    }
    Baked& b = *slot;
    // Before the fonts are loaded the slot is returned empty and not marked ready, so a later call
    // can still bake it.
    if (b.isReady || !IsLoaded()) {
        return b;
    }
    // Undoes key = bucket * 2 + bold: key 7 is bucket 3 (40 pixels) in bold.
    const int bucket = key / 2;
    Face& face = *faces[key % 2];
    b.pixels = BucketSizes[bucket];
    const float scale = stbtt_ScaleForPixelHeight(&face.info, b.pixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    b.ascent = static_cast<float>(ascent) * scale;
    // descent is negative below the baseline, so subtracting it adds its depth to the line.
    b.lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;
    // Big enough for both ranges with padding: about (1.1 * size)^2 per glyph.
    const float area = 191.0f * (b.pixels * 1.15f + 2.0f) * (b.pixels * 1.15f + 2.0f);
    int side = 64;
    // At 14 pixels, 191 glyphs of 18.1 squared need about 62,600 pixels, or 78,200 with the
    // quarter of slack. A side of 256 gives only 65,536, so the bitmap becomes 512 wide.
    while (static_cast<float>(side * side) < area * 1.25f) {
        side *= 2;
    }
    b.bitmap.width = side;
    b.bitmap.height = side;
    b.bitmap.alpha.assign(static_cast<std::size_t>(side * side), 0);
    stbtt_pack_context pack;
    // The padding of one pixel keeps a glyph from picking up its neighbour's edge when the bitmap
    // is sampled with filtering.
    if (stbtt_PackBegin(&pack, b.bitmap.alpha.data(), side, side, 0, 1, nullptr) == 0) {
        b.isReady = true;
        return b;
    }
    stbtt_pack_range ranges[2];
    for (int r = 0; r < 2; ++r) {
        b.chars[r].assign(static_cast<std::size_t>(RangeCounts[r]), stbtt_packedchar{});
        ranges[r] = stbtt_pack_range{};
        ranges[r].font_size = b.pixels;
        ranges[r].first_unicode_codepoint_in_range = RangeStarts[r];
        ranges[r].num_chars = RangeCounts[r];
        ranges[r].chardata_for_range = b.chars[r].data();
    }
    stbtt_PackFontRanges(&pack, face.data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    b.isReady = true;
    return b;
}

const FontAtlas::Bitmap& FontAtlas::GetBitmap(int key) {
    return Bake(key).bitmap;
}

std::vector<std::uint32_t> FontAtlas::DecodeUtf8(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        // The lead byte's high bits tell how many bytes follow, and its low bits start the code
        // point. For "é", 0xC3 0xA9, that is 3 with one byte to come, and (3 << 6) | 0x29 gives
        // 0xE9.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            extra = 3;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        bool isValid = i + static_cast<std::size_t>(extra) < utf8.size() + 0;
        for (int k = 1; k <= extra && isValid; ++k) {
            if (i + static_cast<std::size_t>(k) >= utf8.size()) {
                isValid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                isValid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!isValid) {
            // Only the lead byte is used up, so a good character right after a broken sequence is
            // still read.
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {
// Index of a code point in the packed ranges, or of '?' when the font atlas lacks it.
void FindChar(std::uint32_t cp, int& range, int& index) {
    for (int r = 0; r < 2; ++r) {
        if (cp >= static_cast<std::uint32_t>(RangeStarts[r]) &&
            cp < static_cast<std::uint32_t>(RangeStarts[r] + RangeCounts[r])) {
            range = r;
            index = static_cast<int>(cp) - RangeStarts[r];
            return;
        }
    }
    range = 0;
    index = '?' - RangeStarts[0];
}

// Starting with one line makes empty text one line high, and a trailing '\n' adds an empty line.
// Dropping '\r' makes "\r\n" a single break.
std::vector<std::vector<std::uint32_t>> SplitLines(const std::vector<std::uint32_t>& cps) {
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
        } else if (cp != '\r') {
            lines.back().push_back(cp);
        }
    }
    return lines;
}
}  // namespace

glm::vec2 FontAtlas::Measure(const std::string& utf8, float fontSize, bool isBold) {
    const int key = BucketFor(fontSize) * 2 + (isBold ? 1 : 0);
    Baked& b = Bake(key);
    // Has to come before the division: b.pixels is still 0 when no font is loaded.
    if (b.chars[0].empty()) {
        return glm::vec2(0.0f);
    }
    const float scale = fontSize / b.pixels;
    const auto lines = SplitLines(DecodeUtf8(utf8));
    float widest = 0.0f;
    for (const auto& line : lines) {
        float x = 0.0f;
        for (std::uint32_t cp : line) {
            int r = 0, i = 0;
            FindChar(cp, r, i);
            x += b.chars[r][static_cast<std::size_t>(i)].xadvance;
        }
        widest = std::max(widest, x * scale);
    }
    return {widest, b.lineHeight * scale * static_cast<float>(lines.size())};
}

int FontAtlas::Layout(const std::string& utf8, float fontSize, bool isBold, TextAlign align,
                      TextVerticalAlign verticalAlign, glm::vec2 boxCenter, glm::vec2 boxSize,
                      std::vector<GlyphQuad>& out) {
    const int key = BucketFor(fontSize) * 2 + (isBold ? 1 : 0);
    Baked& b = Bake(key);
    if (b.chars[0].empty() || fontSize <= 0.0f) {
        return key;
    }
    const float scale = fontSize / b.pixels;
    const auto lines = SplitLines(DecodeUtf8(utf8));
    const float lineHeight = b.lineHeight * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const float top = boxCenter.y + boxSize.y * 0.5f;
    const float bottom = boxCenter.y - boxSize.y * 0.5f;
    float blockTop = top;
    if (verticalAlign == TextVerticalAlign::Middle) {
        // y grows upwards, so a block 40 high centred on 100 starts at 120 and runs down to 80.
        blockTop = boxCenter.y + blockHeight * 0.5f;
    } else if (verticalAlign == TextVerticalAlign::Bottom) {
        blockTop = bottom + blockHeight;
    }
    const float invW = 1.0f / static_cast<float>(b.bitmap.width);
    const float invH = 1.0f / static_cast<float>(b.bitmap.height);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Centred and right-aligned lines need their full width before the first glyph can be
        // placed, hence two passes over the characters.
        float width = 0.0f;
        for (std::uint32_t cp : lines[l]) {
            int r = 0, i = 0;
            FindChar(cp, r, i);
            width += b.chars[r][static_cast<std::size_t>(i)].xadvance * scale;
        }
        float x = boxCenter.x - boxSize.x * 0.5f;
        if (align == TextAlign::Center) {
            x = boxCenter.x - width * 0.5f;
        } else if (align == TextAlign::Right) {
            x = boxCenter.x + boxSize.x * 0.5f - width;
        }
        // Centre the glyphs' visual height in the line: DejaVu's ascent includes accent room.
        const float baseline = blockTop - lineHeight * static_cast<float>(l) - b.ascent * scale -
                               (lineHeight - b.ascent * scale * 1.25f) * 0.1f;
        for (std::uint32_t cp : lines[l]) {
            int r = 0, i = 0;
            FindChar(cp, r, i);
            const stbtt_packedchar& pc = b.chars[r][static_cast<std::size_t>(i)];
            // Blank glyphs such as the space take no room in the bitmap; they get no quad but
            // still advance x below.
            if (pc.x1 > pc.x0) {
                GlyphQuad q;
                // The packed offsets grow downwards from the baseline while the quad's y grows
                // upwards, so yoff2, the glyph's bottom, gives the lower edge. v stays downwards,
                // so min.y belongs with uvMax.y.
                q.min = {x + pc.xoff * scale, baseline - pc.yoff2 * scale};
                q.max = {x + pc.xoff2 * scale, baseline - pc.yoff * scale};
                q.uvMin = {static_cast<float>(pc.x0) * invW, static_cast<float>(pc.y0) * invH};
                q.uvMax = {static_cast<float>(pc.x1) * invW, static_cast<float>(pc.y1) * invH};
                out.push_back(q);
            }
            x += pc.xadvance * scale;
        }
    }
    return key;
}
