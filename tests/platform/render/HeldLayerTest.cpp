#include "platform/render/HeldLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace {

// Two renderers, told apart only by address, each with its own state as the renderer would
// report it; one frame draws both with a key.
struct Stand {
    struct Shown {
        std::uint64_t version = 1;
        std::shared_ptr<const Mesh> mesh = std::make_shared<Mesh>();
        std::vector<Material> look{Material::MakeLit({0.5f, 0.6f, 0.7f, 1.0f})};
        bool isBackdrop = false;
        bool isDrawn = true;
    };
    HeldLayer layer;
    MeshRenderer a, b;
    Shown shownA, shownB;
    float key = 1.0f;
    bool isAHeld = false, isBHeld = false;

    HeldLayer::Use Frame() {
        layer.BeginFrame();
        layer.AddToKey(key);
        isAHeld = shownA.isDrawn &&
                  layer.Track(&a, shownA.version, shownA.mesh, shownA.look, shownA.isBackdrop);
        isBHeld = shownB.isDrawn &&
                  layer.Track(&b, shownB.version, shownB.mesh, shownB.look, shownB.isBackdrop);
        return layer.Decide();
    }
    // Frames until both are held and the kept picture is reused.
    void Settle() {
        for (int i = 0; i < HeldLayer::StillFrames + HeldLayer::RecentFrames; ++i) {
            Frame();
        }
        ASSERT_EQ(Frame(), HeldLayer::Use::Reuse);
        ASSERT_TRUE(isAHeld && isBHeld);
    }
};

TEST(HeldLayerTest, AMeshIsHeldAfterStandingStillAndThePictureIsKeptWhileNothingChanges) {
    Stand stand;
    // Seen first, then unchanged for StillFrames frames.
    for (long frame = 0; frame < HeldLayer::StillFrames; ++frame) {
        ASSERT_EQ(stand.Frame(), HeldLayer::Use::None) << frame;
        ASSERT_FALSE(stand.isAHeld);
    }
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    EXPECT_TRUE(stand.isAHeld && stand.isBHeld);
    EXPECT_EQ(stand.layer.HeldCount(), 2u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(stand.Frame(), HeldLayer::Use::Reuse);
    }
    EXPECT_EQ(stand.layer.RebuildCount(), 1);

    // Moved: out at once, and back only after standing still as long again.
    ++stand.shownA.version;
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    EXPECT_FALSE(stand.isAHeld);
    EXPECT_TRUE(stand.isBHeld);
    for (long frame = 1; frame < HeldLayer::StillFrames; ++frame) {
        ASSERT_EQ(stand.Frame(), HeldLayer::Use::Reuse) << frame;
    }
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    EXPECT_TRUE(stand.isAHeld);

    // A frame it is out of view (not drawn) leaves the layer, but not its stillness.
    stand.shownA.isDrawn = false;
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    stand.shownA.isDrawn = true;
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    EXPECT_TRUE(stand.isAHeld);
}

TEST(HeldLayerTest, EveryChangeOfAHeldMeshOrOfTheKeyRebuildsTheNextFrame) {
    struct Case {
        std::string name;
        std::function<void(Stand&)> change;
        bool isAStillHeld;
    };
    const std::vector<Case> cases = {
        {"moved", [](Stand& s) { ++s.shownA.version; }, false},
        // An equal mesh is still another mesh: its address may be a freed one's.
        {"other mesh", [](Stand& s) { s.shownA.mesh = std::make_shared<Mesh>(); }, false},
        {"recoloured", [](Stand& s) { s.shownA.look[0].color.g = 0.61f; }, false},
        {"glows", [](Stand& s) { s.shownA.look[0].emission = 0.2f; }, false},
        {"unlit", [](Stand& s) { s.shownA.look[0].shading = Material::Shading::Unlit; }, false},
        {"second material", [](Stand& s) { s.shownA.look.push_back(Material()); }, false},
        {"backdrop", [](Stand& s) { s.shownA.isBackdrop = true; }, false},
        {"gone", [](Stand& s) { s.shownA.isDrawn = false; }, false},
        {"key", [](Stand& s) { s.key = 1.0001f; }, true},
        {"key to negative zero", [](Stand& s) { s.key = -0.0f; }, true},
    };
    for (const Case& c : cases) {
        Stand stand;
        if (c.name == "key to negative zero") {
            stand.key = 0.0f;  // equal as a number, not as bits: rebuilt all the same
        }
        stand.Settle();
        const long rebuilds = stand.layer.RebuildCount();
        c.change(stand);
        EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild) << c.name;
        EXPECT_EQ(stand.isAHeld, c.isAStillHeld) << c.name;
        EXPECT_TRUE(stand.isBHeld) << c.name;
        EXPECT_EQ(stand.layer.RebuildCount(), rebuilds + 1) << c.name;
        EXPECT_EQ(stand.Frame(), HeldLayer::Use::Reuse) << c.name;
    }
}

TEST(HeldLayerTest, ATexturedMeshIsNeverHeld) {
    Stand stand;
    stand.shownA.look[0].textureId = 3;  // a video may play on it
    for (int i = 0; i < 3 * HeldLayer::StillFrames; ++i) {
        stand.Frame();
        ASSERT_FALSE(stand.isAHeld);
    }
    EXPECT_TRUE(stand.isBHeld);
    EXPECT_EQ(stand.layer.HeldCount(), 1u);
}

TEST(HeldLayerTest, HoldingPausesWhileTheKeyKeepsChangingAndResumesOnceItSettles) {
    Stand stand;
    stand.Settle();
    // A moving camera: rebuilt a few frames, then drawn as usual while it moves.
    int rebuilt = 0;
    for (int i = 0; i < 2 * HeldLayer::RecentFrames; ++i) {
        stand.key += 1.0f;
        const HeldLayer::Use use = stand.Frame();
        ASSERT_NE(use, HeldLayer::Use::Reuse);
        rebuilt += use == HeldLayer::Use::Rebuild ? 1 : 0;
    }
    EXPECT_LE(rebuilt, HeldLayer::RecentFrames / 2 + 1);
    EXPECT_TRUE(stand.layer.IsPaused());
    EXPECT_EQ(stand.layer.HeldCount(), 0u);
    // Stopped: not at once, but after a while still.
    int waited = 0;
    while (stand.Frame() == HeldLayer::Use::None && waited < 10 * HeldLayer::RecentFrames) {
        ++waited;
    }
    EXPECT_GE(waited, HeldLayer::RecentFrames / 2 - 1);
    EXPECT_LT(waited, HeldLayer::RecentFrames);
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Reuse);

    // A change now and then does not pause it.
    for (int i = 0; i < 10 * HeldLayer::RecentFrames; ++i) {
        if (i % 8 == 0) {
            stand.key += 1.0f;
        }
        ASSERT_NE(stand.Frame(), HeldLayer::Use::None) << i;
    }
}

TEST(HeldLayerTest, AForgottenPictureIsDrawnAgain) {
    Stand stand;
    stand.Settle();
    stand.layer.Forget();
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Rebuild);
    EXPECT_EQ(stand.Frame(), HeldLayer::Use::Reuse);
}

}  // namespace
