// What a tap on the scene answers with at once: a ripple under the finger, and speed lines on the
// running droplets for as long as the boost lasts.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "../gameplay/CoreLoopFixture.h"
#include "platform/engine/Screen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"

namespace {

// These tests run the core-loop game and look at the scene itself to see what a tap produced. Both
// helpers walk the scene's object list afresh on each call, so a result describes only the frame
// it was taken on and has to be asked for again after more frames. The first test follows one
// finger down, up and then onto a button; the second compares droplets before, during and after a
// boost.
class TapFeedbackTest : public CoreLoopFixture {
protected:
    std::vector<RectTransform*> Ripples() {
        std::vector<RectTransform*> found;
        for (const auto& object : engine->GetScene().GetObjects()) {
            // A ripple counts only while it is active in the hierarchy, so one that has finished
            // but still exists in the scene is not found.
            if (object->name == UIManager::TapRippleTemplate && object->IsActiveInHierarchy()) {
                found.push_back(object->GetComponent<RectTransform>());
            }
        }
        return found;
    }
    // Running droplets, and how many of them show their speed lines.
    std::pair<int, int> DropletsWithSpeedLines() {
        int running = 0;
        int lined = 0;
        for (const auto& object : engine->GetScene().GetObjects()) {
            WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
            // A droplet that is inactive or has no speed lines is left out of both numbers, so
            // lined can never exceed running.
            if (droplet == nullptr || !object->IsActiveInHierarchy() ||
                droplet->speedLines == nullptr) {
                continue;
            }
            ++running;
            lined += droplet->speedLines->IsPlaying() ? 1 : 0;
        }
        return {running, lined};
    }
};

TEST_F(TapFeedbackTest, ATapOnTheSceneRipplesWhereItTouchedAndOneOnAButtonDoesNot) {
    Launch();
    KeepPoolFromFilling();
    const glm::vec2 touched{static_cast<float>(Screen::width) * 0.3f,
                            static_cast<float>(Screen::height) * 0.55f};
    Input::PressFinger(1, touched);
    Frames(1);
    const std::vector<RectTransform*> ripples = Ripples();
    ASSERT_EQ(ripples.size(), 1u) << "on the very frame the finger came down";
    const Rect shown = ripples[0]->GetScreenRect();
    EXPECT_NEAR(shown.Center().x, touched.x, 1.0f);
    EXPECT_NEAR(shown.Center().y, touched.y, 1.0f);
    Input::ReleaseFinger(1);
    Seconds(1.0f);
    EXPECT_TRUE(Ripples().empty()) << "it fades within a second";

    const RectTransform& buy =
        *engine->GetScene().Find("Speed.upgradeButton")->GetComponent<RectTransform>();
    Tap(buy.GetScreenRect().Center());
    EXPECT_TRUE(Ripples().empty());
}

TEST_F(TapFeedbackTest, RunningDropletsShowSpeedLinesWhileTheTapBoostLasts) {
    Launch();
    KeepPoolFromFilling();
    Seconds(4.0f);
    auto [running, lined] = DropletsWithSpeedLines();
    // Without a running droplet the zero below would hold trivially, as none out of none.
    ASSERT_GT(running, 0);
    EXPECT_EQ(lined, 0) << "no boost yet";
    Tap();
    Frames(2);
    std::tie(running, lined) = DropletsWithSpeedLines();
    EXPECT_GT(lined, 0);
    Seconds(2.0f);
    std::tie(running, lined) = DropletsWithSpeedLines();
    EXPECT_EQ(lined, 0) << "the boost has lapsed";
}

}  // namespace
