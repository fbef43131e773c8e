#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/SoftPile.h"

namespace {

const glm::vec4 Shade{0.08f, 0.12f, 0.2f, 0.25f};

// What a pile covers where its layers cover fully: as the blobs one over another did.
float Covered(const SoftPile::Pile& pile) {
    return 1.0f - std::pow(1.0f - pile.color.a, pile.layers);
}

}  // namespace

// Blobs apart, of another size or of another colour stay as they were, in their order.
TEST(SoftPileTest, BlobsThatDoNotLieOnOneAnotherAreDrawnUnchanged) {
    const std::vector<SoftPile::Blob> blobs{
        {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, Shade},
        {{0.2f, 0.0f, 0.0f}, {0.5f, 0.5f}, Shade},                        // a fifth of it away
        {{0.0f, 0.0f, 0.0f}, {0.7f, 0.5f}, Shade},                        // wider
        {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f, 1.0f, 0.25f}},    // white
        {{3.0f, 0.0f, -2.0f}, {0.4f, 0.6f}, {0.08f, 0.12f, 0.2f, 0.1f}},  // far off
    };
    std::vector<SoftPile::Pile> piles;
    SoftPile::Gather(blobs, 0.2f, piles);
    ASSERT_EQ(piles.size(), blobs.size());
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(piles[i].centre, blobs[i].centre);
        EXPECT_EQ(piles[i].radii, blobs[i].radii);
        EXPECT_EQ(piles[i].color, blobs[i].color);
        EXPECT_EQ(piles[i].layers, 1.0f);
    }
}

// A column of droplets' shadows, all within the tolerance of the first, is one blob in their middle
// that covers as they all did; a shadow elsewhere between them keeps its own place.
TEST(SoftPileTest, BlobsNearlyOnOneAnotherBecomeOnePileAsDarkAsTheyWere) {
    const std::vector<SoftPile::Blob> blobs{
        {{1.0f, 0.0f, 1.0f}, {0.5f, 0.5f}, {0.08f, 0.12f, 0.2f, 0.2f}},
        {{5.0f, 0.0f, 5.0f}, {0.5f, 0.5f}, Shade},
        {{1.06f, 0.0f, 0.96f}, {0.54f, 0.52f}, {0.08f, 0.12f, 0.2f, 0.3f}},
        {{0.94f, 0.0f, 1.04f}, {0.46f, 0.48f}, {0.08f, 0.12f, 0.2f, 0.1f}},
    };
    std::vector<SoftPile::Pile> piles;
    SoftPile::Gather(blobs, 0.2f, piles);
    ASSERT_EQ(piles.size(), 2u);
    const SoftPile::Pile& column = piles[0];
    EXPECT_EQ(column.layers, 3.0f);
    EXPECT_NEAR(column.centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(column.centre.z, 1.0f, 1e-5f);
    EXPECT_NEAR(column.radii.x, 0.5f, 1e-5f);
    EXPECT_NEAR(column.radii.y, 0.5f, 1e-5f);
    EXPECT_EQ(glm::vec3(column.color), glm::vec3(Shade));
    EXPECT_NEAR(Covered(column), 1.0f - 0.8f * 0.7f * 0.9f, 1e-5f);
    EXPECT_EQ(piles[1].layers, 1.0f);
    EXPECT_EQ(piles[1].centre, blobs[1].centre);
}

// A blob joins the pile of the first blob it is near, not one it is near only through others: a
// queue of shadows a little apart makes piles no longer than the tolerance.
TEST(SoftPileTest, AQueueIsCutIntoPilesNoLongerThanTheTolerance) {
    std::vector<SoftPile::Blob> blobs;
    for (int i = 0; i < 9; ++i) {
        blobs.push_back({{0.045f * static_cast<float>(i), 0.0f, 0.0f}, {0.5f, 0.5f}, Shade});
    }
    std::vector<SoftPile::Pile> piles;
    SoftPile::Gather(blobs, 0.2f, piles);
    ASSERT_EQ(piles.size(), 3u);
    float layers = 0.0f;
    for (const SoftPile::Pile& pile : piles) {
        EXPECT_EQ(pile.layers, 3.0f);
        layers += pile.layers;
    }
    EXPECT_EQ(layers, 9.0f);
    EXPECT_NEAR(piles[0].centre.x, 0.045f, 1e-5f);
    EXPECT_NEAR(piles[2].centre.x, 0.315f, 1e-5f);
}
