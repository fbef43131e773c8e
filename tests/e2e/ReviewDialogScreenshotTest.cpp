// The review dialog as the player sees it: the built game, on its second stage, rendered offscreen
// 95 s in, shows the card with its title band and line, five separate stars and "Not now".
// Positions come from the dialog's layout, built headless here on the same canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ReviewDialogLayout.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/RectTransform.h"

namespace {

bool Near(glm::vec3 seen, glm::vec3 expected) {
    return glm::length(seen - expected) < 0.12f;
}

bool IsWhite(glm::vec3 c) {
    return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
}

const glm::vec3 CardColor{1.0f, 0.98f, 0.93f};
const glm::vec3 RibbonColor{0.2f, 0.52f, 0.96f};
const glm::vec3 StarColor{0.8f, 0.83f, 0.9f};
const glm::vec3 NotNowColor{0.36f, 0.48f, 0.86f};
const glm::vec3 InkColor{0.13f, 0.19f, 0.35f};

}  // namespace

TEST(ReviewDialogScreenshotTest, TheDialogShowsItsTitleFiveStarsAndNotNow) {
    ScreenshotPicture shot;
    {
        const OffscreenGame game("plinkwell-review-shot");
        {
            SaveStore store(game.DataDir());
            store.SaveInt("currentStageNum", 1);
            store.SaveBool("hasCompletedTutorial", true);
        }
        ASSERT_EQ(game.Shoot("review.png", 5730), 0) << "the game could not render offscreen";
        ASSERT_TRUE(shot.Load(game / "review.png"));
    }
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The dialog alone, headless, fully in, tells where its parts are on the same screen.
    Screen::width = shot.width;
    Screen::height = shot.height;
    Time::Reset();
    ReviewPrompt prompt;
    ReviewPrompt::SetCurrent(&prompt);
    prompt.RequestReview();
    auto engine = std::make_unique<Engine>();
    engine->LoadScene([](Scene& scene) { ReviewDialogLayout::Build(scene); });
    for (int i = 0; i < 60; ++i) {
        engine->Step(1.0f / 60.0f);
    }
    auto screenRect = [&](const std::string& name) {
        GameObject* object = engine->GetScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? object->GetComponent<RectTransform>()->GetScreenRect() : Rect{};
    };

    const Rect ribbon = screenRect("Ribbon");
    EXPECT_TRUE(Near(shot.At({ribbon.x + 12.0f, ribbon.Center().y}), RibbonColor))
        << "no title band";
    EXPECT_GT(shot.CountIn(ribbon, IsWhite, 2.0f), 150) << "no title on the band";
    EXPECT_GT(shot.CountIn(
                  screenRect("messageTMP"), [](glm::vec3 c) { return Near(c, InkColor); }, 2.0f),
              60)
        << "no line under the title";

    for (int stars = 1; stars <= 5; ++stars) {
        const Rect star = screenRect(ReviewPrompt::StarButtonNamePrefix + std::to_string(stars));
        EXPECT_TRUE(Near(shot.At(star.Center()), StarColor)) << "star " << stars;
        // Each star stands on its own: the card shows between two neighbours.
        EXPECT_TRUE(Near(shot.At({star.x + star.width + 4.0f, star.Center().y}), CardColor))
            << "after star " << stars;
    }

    const Rect notNow = screenRect(ReviewPrompt::NotNowButtonName);
    EXPECT_TRUE(Near(shot.At({notNow.x + 20.0f, notNow.Center().y}), NotNowColor))
        << "no Not now button";
    EXPECT_GT(shot.CountIn(notNow, IsWhite, 2.0f), 40) << "no caption on Not now";
    engine.reset();
    ReviewPrompt::SetCurrent(nullptr);
}
