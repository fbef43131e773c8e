// The review dialog as the player sees it: the built game, on its second stage, rendered offscreen
// 95 s in, shows the card with its title band and line, five separate stars and "Not now".
// Positions come from the dialog's layout, built headless here on the same canvas.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>
#include "e2e/GameProcess.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ReviewDialogLayout.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::vec3 At(glm::vec2 point) const {
        const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
        const int y = height - 1 - std::clamp(static_cast<int>(point.y), 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
};

bool Load(const std::string& path, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data == nullptr) {
        return false;
    }
    out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

bool Near(glm::vec3 seen, glm::vec3 expected) {
    return glm::length(seen - expected) < 0.12f;
}

// Pixels of a rectangle, every other one, that pass a test.
template <class Test>
int CountIn(const Picture& shot, const Rect& rect, Test&& test) {
    int count = 0;
    for (float y = rect.y; y < rect.y + rect.height; y += 2.0f) {
        for (float x = rect.x; x < rect.x + rect.width; x += 2.0f) {
            count += test(shot.At({x, y})) ? 1 : 0;
        }
    }
    return count;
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
    const fs::path dir =
        fs::temp_directory_path() / ("plinkwell-review-shot-" + std::to_string(getpid()));
    fs::create_directories(dir / "xdg");
    {
        SaveStore store((dir / "data").string());
        store.SaveInt("currentStageNum", 1);
        store.SaveBool("hasCompletedTutorial", true);
    }
    const int code = GameProcess::Run(
        {PLINKWELL_BINARY, "--screenshot", (dir / "review.png").string(), "--frames", "5730",
         "--data-dir", (dir / "data").string(), "--seed", "1"},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
         "XDG_RUNTIME_DIR=" + (dir / "xdg").string(), "ASAN_OPTIONS=detect_leaks=0"});
    Picture shot;
    const bool isLoaded = Load((dir / "review.png").string(), shot);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    ASSERT_EQ(code, 0) << "the game could not render offscreen";
    ASSERT_TRUE(isLoaded);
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
    EXPECT_GT(CountIn(shot, ribbon, IsWhite), 150) << "no title on the band";
    EXPECT_GT(
        CountIn(shot, screenRect("messageTMP"), [](glm::vec3 c) { return Near(c, InkColor); }), 60)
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
    EXPECT_GT(CountIn(shot, notNow, IsWhite), 40) << "no caption on Not now";
    engine.reset();
    ReviewPrompt::SetCurrent(nullptr);
}
