// Outlined text drawn offscreen over an empty scene: where its glyphs' outlines keep apart, each
// glyph and its outline are drawn as one, and the text must look as it does drawn in two passes,
// the outlines first and the glyphs over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "OffscreenRendererTest.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/VectorDrawList.h"

namespace {

constexpr int Width = 200;
constexpr int Height = 100;

class TextOutlineScreenshotTest : public OffscreenRendererTest<Width, Height> {
protected:
    void SetUp() override {
        OffscreenRendererTest::SetUp();
        if (!IsReadyToDraw()) {
            return;
        }
        engine->LoadScene([](Scene&) {});
    }

    std::vector<std::uint8_t> Draw(const VectorDrawList& overlay) {
        Renderer::Frame frame;
        frame.drawableWidth = frame.viewportWidth = Width;
        frame.drawableHeight = frame.viewportHeight = Height;
        renderer.RenderFrame(engine->GetScene(), overlay, frame);
        return ReadPicture();
    }
};

}  // namespace

TEST_F(TextOutlineScreenshotTest, AGlyphDrawnWithItsOutlineLooksAsInTwoPasses) {
    const glm::vec4 fill{1.0f, 0.85f, 0.3f, 0.9f};
    const glm::vec4 outline{0.1f, 0.1f, 0.3f, 0.7f};
    // A backdrop the text is blended over, then the text: as one shape, and in two.
    const auto text = [&](VectorDrawList& list, glm::vec4 color, glm::vec4 edge) {
        VectorShape& t = list.Text("+$1 42", {100.0f, 50.0f}, {190.0f, 90.0f}, 40.0f, color);
        t.outlineColor = edge;
        t.thickness = 2.0f;
    };
    VectorDrawList once;
    once.Rect({100.0f, 50.0f}, {200.0f, 100.0f}, {0.3f, 0.6f, 0.4f, 1.0f});
    text(once, fill, outline);
    VectorDrawList twice;
    twice.Rect({100.0f, 50.0f}, {200.0f, 100.0f}, {0.3f, 0.6f, 0.4f, 1.0f});
    // The outlines alone, over glyphs too faint to change a pixel (a clear text is not drawn).
    text(twice, {fill.r, fill.g, fill.b, 1e-4f}, outline);
    text(twice, fill, glm::vec4(0.0f));  // the glyphs alone
    const std::vector<std::uint8_t> a = Draw(once);
    const std::vector<std::uint8_t> b = Draw(twice);
    ASSERT_EQ(a.size(), b.size());
    int worst = 0;
    long outlined = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(static_cast<int>(a[i + c]) - b[i + c]));
        }
        // The outline's dark blue shows around the glyphs.
        outlined += a[i + 2] > a[i + 1] ? 1 : 0;
    }
    EXPECT_LE(worst, 3) << "steps of 8 bits apart at most, from rounding between the passes";
    EXPECT_GT(outlined, 100);
}
