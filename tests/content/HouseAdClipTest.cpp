// The house ad's clip leaves the ad's own controls and its texts clear: no falling droplet is
// drawn under the countdown and Close button bar, nor over the logo and its line once shown.
#include <gtest/gtest.h>

#include <vector>

#include "content/PlinkwellClips.h"
#include "platform/render/VectorDrawList.h"
#include "platform/video/VideoClipLibrary.h"

namespace {

struct Box {
    glm::vec2 min;
    glm::vec2 max;
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Box BoxOf(const VectorShape& shape) {
    return {shape.center - shape.size * 0.5f, shape.center + shape.size * 0.5f};
}

TEST(HouseAdClipTest, FallingDropletsKeepOffTheAdsBarAndItsTexts) {
    PlinkwellClips::Register();
    const VideoClip* clip = VideoClipLibrary::Find(PlinkwellClips::AboutPlinkwell);
    ASSERT_NE(clip, nullptr);
    // The countdown and the Close button take the top 160 pixels of the 960-pixel-high clip.
    const Box bar{{0.0f, clip->size.y - 160.0f}, clip->size};
    int dropletsSeen = 0;
    for (float time = 0.0f; time < clip->length; time += 0.05f) {
        VectorDrawList canvas;
        clip->draw(canvas, time, clip->size);
        std::vector<Box> rain;
        std::vector<Box> texts;
        for (const VectorShape& shape : canvas.shapes) {
            if (shape.kind == VectorShape::Kind::Text) {
                // The text's own line, not the whole width of its box.
                const float half = shape.fontSize * 0.6f;
                texts.push_back(
                    {{0.0f, shape.center.y - half}, {clip->size.x, shape.center.y + half}});
            } else if (shape.kind == VectorShape::Kind::Teardrop && texts.empty()) {
                rain.push_back(BoxOf(shape));  // drawn before the logo: the falling droplets
            }
        }
        for (const Box& droplet : rain) {
            ++dropletsSeen;
            EXPECT_FALSE(droplet.Overlaps(bar)) << "at " << time << " s";
            for (const Box& text : texts) {
                EXPECT_FALSE(droplet.Overlaps(text)) << "at " << time << " s";
            }
        }
    }
    EXPECT_GT(dropletsSeen, 100) << "it still rains";
}

}  // namespace
