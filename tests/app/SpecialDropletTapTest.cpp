#include <gtest/gtest.h>

#include "app/Bot.h"
#include "content/SpecialDropletParts.h"
#include "droplets/BonusDroplet.h"
#include "gameplay/CoreLoopFixture.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"

namespace {

// Counts the taps the engine hands to the object it is on.
class TapProbe : public Component {
public:
    int taps = 0;
    void OnTapped() override { ++taps; }
};

class SpecialDropletTapTest : public CoreLoopFixture {
protected:
    void LaunchWithSpecialDroplets() {
        Time::Reset();
        Input::Reset();
        engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        SpecialDropletParts::Register(engine->GetPool());
        const GameScene::Config built = config;
        engine->LoadScene([built](Scene& scene) { GameScene::Build(scene, built); });
        engine->SendFocus(true);
        Frames(1);
    }

    // Runs until a special droplet is well inside the screen, at most `limit` seconds.
    bool WaitForSpecialDropletOnScreen(float limit, Bot::SpecialDroplet& found) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            Frames(1);
            for (const Bot::SpecialDroplet& droplet : Bot::SpecialDropletsOut(engine->GetScene())) {
                if (droplet.x > 0.1f && droplet.x < 0.9f && droplet.y > 0.1f && droplet.y < 0.9f) {
                    found = droplet;
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(SpecialDropletTapTest, ATapAtTheListedPositionReachesTheSpecialDroplet) {
    LaunchWithSpecialDroplets();
    KeepPoolFromFilling();
    Bot::SpecialDroplet droplet;
    ASSERT_TRUE(WaitForSpecialDropletOnScreen(40.0f, droplet))
        << "the first special droplet joins the run 15 s in";
    GameObject* object = droplet.object.Get();
    ASSERT_NE(object, nullptr);
    const BonusDroplet* bonus = object->GetComponent<BonusDroplet>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_STREQ(Bot::TypeName(droplet.type), Bot::TypeName(bonus->bonusDropletType));
    TapProbe& probe = object->AddComponent<TapProbe>();

    // As the script's tap turns the point into pixels: 0..1 from the top left.
    Tap({droplet.x * static_cast<float>(Screen::width),
         (1.0f - droplet.y) * static_cast<float>(Screen::height)});
    EXPECT_EQ(probe.taps, 1);

    // A tap well away from it does not reach it.
    const float awayX = droplet.x < 0.5f ? 0.95f : 0.05f;
    Tap({awayX * static_cast<float>(Screen::width),
         (1.0f - droplet.y) * static_cast<float>(Screen::height)});
    EXPECT_EQ(probe.taps, 1);
}

}  // namespace

namespace {

// A finger is wider than a droplet far down the screen: a tap anywhere within the special
// droplet's touch target (48 dp, 144 canvas units) reaches it, one just outside it does not.
TEST_F(SpecialDropletTapTest, ATapInsideTheTouchTargetButOffTheBodyStillReachesIt) {
    LaunchWithSpecialDroplets();
    KeepPoolFromFilling();
    Bot::SpecialDroplet droplet;
    ASSERT_TRUE(WaitForSpecialDropletOnScreen(40.0f, droplet));
    GameObject* object = droplet.object.Get();
    ASSERT_NE(object, nullptr);
    TapProbe& probe = object->AddComponent<TapProbe>();
    Time::timeScale = 0.0f;  // held still, so the target stays where it was measured
    const glm::vec2 centre{droplet.x * static_cast<float>(Screen::width),
                           (1.0f - droplet.y) * static_cast<float>(Screen::height)};
    const float reach = SpecialDropletParts::TouchTargetSize * 0.5f *
                        static_cast<float>(Screen::width) / RectTransform::kCanvasWidth;
    struct Case {
        glm::vec2 direction;
        float share;  // of the reach
        int taps;     // the probe's count afterwards
    };
    const Case cases[] = {
        {{1.0f, 0.0f}, 0.9f, 1}, {{0.0f, 1.0f}, 0.9f, 2},  {{-0.7071f, -0.7071f}, 0.9f, 3},
        {{1.0f, 0.0f}, 1.3f, 3}, {{0.0f, -1.0f}, 1.3f, 3},
    };
    for (const Case& c : cases) {
        Tap(centre + c.direction * (reach * c.share));
        EXPECT_EQ(probe.taps, c.taps) << c.direction.x << "," << c.direction.y << " x" << c.share;
    }
    Time::timeScale = 1.0f;
}

}  // namespace
