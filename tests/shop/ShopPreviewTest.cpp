// The shop's previews: each is a live shot of the game's droplet in a set of its own, wearing its
// piece of equipment or performing its jump, with nothing the game's physics could meet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "content/ShopPreviewClips.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/video/VideoClipLibrary.h"
#include "platform/video/VideoPlayer.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// One row of the suite below. The equipment rows expect jump 0 and the animation rows expect no
// equipment, so each preview is also checked for what it must not show.
struct PreviewCase {
    std::string clip;
    const char* wears;  // the droplet's one shown piece of equipment, "" for none
    int jumpAnim;       // the droplet animator's jump the preview shows
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the clip name for a
// failing case instead of the struct's raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.clip;
}

class ShopPreviewTest : public ::testing::TestWithParam<PreviewCase> {
protected:
    // The clips are registered before a player names one. The clip and its target texture are set
    // between BeginBatch and EndBatch, so the player is fully set up when the batch closes.
    void SetUp() override {
        Time::Reset();
        ShopPreviewClips::Register();
        engine = std::make_unique<Engine>();
        engine->LoadScene([](Scene&) {});
        Scene& scene = engine->GetScene();
        scene.BeginBatch();
        player = &scene.CreateObject("Preview").AddComponent<VideoPlayer>();
        player->clipName = GetParam().clip;
        player->targetTextureId = 1;
        scene.EndBatch();
    }
    void TearDown() override {
        engine.reset();
        Time::Reset();
    }

    std::unique_ptr<Engine> engine;
    // Belongs to the engine's scene and is not owned here; it must not be used after TearDown has
    // reset the engine.
    VideoPlayer* player = nullptr;
};

TEST_P(ShopPreviewTest, TheDropletWearsItsItemOrPerformsItsJump) {
    const PreviewCase& c = GetParam();
    player->Play();
    engine->Step(Frame);
    // Fetched after Play and one step. The pointers to the set and its droplet are then kept for
    // the whole test, so the player must not rebuild the set while the clip runs.
    const Scene* set = player->GetLiveSet();
    ASSERT_NE(set, nullptr) << "a live shot";
    ASSERT_NE(player->GetLiveSetCamera(), nullptr);
    const GameObject* droplet = set->Find("PreviewDroplet");
    ASSERT_NE(droplet, nullptr);
    // Hidden items must be found too, since the test needs their flags. With "" as the expected
    // name, all three have to be hidden.
    for (const char* item : {"Shoes", "Sunglasses", "Backpack"}) {
        const Transform* worn = droplet->transform.Find(item);
        ASSERT_NE(worn, nullptr) << item;
        EXPECT_EQ(worn->GetGameObject().IsActiveSelf(), std::string(item) == c.wears) << item;
    }
    // With both switched off, the rise and fall measured below cannot come from the physics.
    EXPECT_FALSE(droplet->GetComponent<Collider>()->IsActiveAndEnabled());
    EXPECT_FALSE(droplet->GetComponent<Rigidbody>()->IsActiveAndEnabled());

    // Within a few seconds the droplet leaves the ground with the preview's jump and lands again.
    const Animator* anim = droplet->GetComponent<Animator>();
    // Taken after the first step and used as the resting height, so a clip must not open with the
    // droplet already in the air.
    const float ground = droplet->transform.localPosition.y;
    bool hasJumped = false;
    bool hasLanded = false;
    float highest = ground;
    // 240 frames of 1/60 s are four seconds, in which the jump has to begin and end.
    for (int i = 0; i < 240; ++i) {
        engine->Step(Frame);
        highest = std::max(highest, droplet->transform.localPosition.y);
        if (anim->GetCurrentState() == "Jump") {
            hasJumped = true;
            // Tested on each frame of the jump, so a change of number halfway through would fail
            // as well.
            EXPECT_EQ(anim->GetInteger("jumpAnim"), c.jumpAnim);
        } else if (hasJumped) {
            // Leaving the "Jump" state for another one after a jump counts as landing; the height
            // is not consulted for this.
            hasLanded = true;
        }
    }
    EXPECT_TRUE(hasJumped);
    EXPECT_TRUE(hasLanded);
    EXPECT_GT(highest, ground + 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryItem, ShopPreviewTest,
    ::testing::Values(
        PreviewCase{ShopPreviewClips::NameOf(DropletAnimationType::Backflip), "", 3},
        PreviewCase{ShopPreviewClips::NameOf(DropletAnimationType::Pirouette), "", 2},
        PreviewCase{ShopPreviewClips::NameOf(DropletAnimationType::Frontflip), "", 4},
        PreviewCase{ShopPreviewClips::NameOf(DropletEquipmentType::Shoes), "Shoes", 0},
        PreviewCase{ShopPreviewClips::NameOf(DropletEquipmentType::Sunglasses), "Sunglasses", 0},
        PreviewCase{ShopPreviewClips::NameOf(DropletEquipmentType::Backpack), "Backpack", 0}),
    [](const ::testing::TestParamInfo<PreviewCase>& item) {
        // The part after the first '-' becomes the test's name, which GoogleTest requires to be
        // unique and without dashes. If there were no '-', `npos + 1` would wrap to 0 and the
        // whole clip name would be used.
        return item.param.clip.substr(item.param.clip.find('-') + 1);
    });

}  // namespace
