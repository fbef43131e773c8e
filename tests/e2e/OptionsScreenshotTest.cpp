// Opens the options panel in the built game offscreen on a first launch and checks the picture:
// the card with its title, the switches on (green) for music and off (grey) for vibrations and
// repeat, the track list's caption, the close button, and the game behind dimmed and blurred.
// Where each widget lies comes from the same scene built headless with the same canvas.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "content/GameScene.h"
#include "e2e/GameProcess.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

using GameProcess::BinaryPath;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    int CountIn(const Rect& r, bool (*test)(glm::vec3)) const {
        int count = 0;
        for (float y = r.y; y < r.y + r.height; y += 1.0f) {
            for (float x = r.x; x < r.x + r.width; x += 1.0f) {
                count += test(At({x, y})) ? 1 : 0;
            }
        }
        return count;
    }
};

bool IsWhite(glm::vec3 c) {
    return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
}
bool IsGreen(glm::vec3 c) {
    return c.g > 0.6f && c.g > c.r + 0.25f && c.g > c.b + 0.25f;
}
bool IsGrey(glm::vec3 c) {
    return c.r > 0.6f && std::fabs(c.r - c.g) < 0.06f && c.b > c.r && c.b - c.r < 0.1f;
}
bool IsBlue(glm::vec3 c) {
    return c.b > 0.8f && c.b > c.r + 0.4f;
}

// Screen rectangles of the panel's parts on a 540x960 screen, the panel open and settled.
std::map<std::string, Rect> MeasurePanel() {
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    Input::Reset();
    SaveStore store("");
    SaveStore::SetCurrent(&store);
    std::map<std::string, Rect> rects;
    {
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config config = GameScene::DefaultConfig();
        engine->LoadScene([config](Scene& scene) { GameScene::Build(scene, config); });
        engine->Step(1.0f / 60.0f);
        EXPECT_TRUE(UiSystem::Get().PressWidget(engine->GetScene(), "optionsButton"));
        for (int i = 0; i < 40; ++i) {
            engine->Step(1.0f / 60.0f);
        }
        for (const char* name : {"OptionsPanel", "OptionsTitle", "Options.close", "MusicDropdown",
                                 "Options.music/Switch", "Options.vibrations/Switch",
                                 "Options.loop/Switch", "Options.sound/Label"}) {
            GameObject* object = UiSystem::Get().FindShownWidget(engine->GetScene(), name);
            EXPECT_NE(object, nullptr) << name;
            if (object != nullptr) {
                rects[name] = object->GetComponent<RectTransform>()->GetScreenRect();
            }
        }
    }
    Options::ForgetRunSettings();
    SaveStore::SetCurrent(nullptr);
    return rects;
}

TEST(OptionsScreenshotTest, TheOpenPanelShowsItsSwitchesTrackListAndCloseButton) {
    const fs::path dir =
        fs::temp_directory_path() / ("plinkwell-options-" + std::to_string(getpid()));
    fs::create_directories(dir / "xdg");
    const fs::path file = dir / "options.png";
    ASSERT_EQ(GameProcess::Run(
                  {BinaryPath(), "--screenshot", file.string(), "--frames", "41", "--data-dir",
                   (dir / "data").string(), "--seed", "1"},
                  {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                   "XDG_RUNTIME_DIR=" + (dir / "xdg").string(), "ASAN_OPTIONS=detect_leaks=0",
                   "PLINKWELL_SCREENSHOT_PRESS=optionsButton"}),
              0);
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4);
    ASSERT_NE(data, nullptr);
    shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 4);
    stbi_image_free(data);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    std::map<std::string, Rect> at = MeasurePanel();
    ASSERT_EQ(at.size(), 8u);
    EXPECT_GT(shot.CountIn(at["OptionsTitle"], IsWhite), 150) << "no title";
    EXPECT_GT(shot.CountIn(at["Options.sound/Label"],
                           [](glm::vec3 c) { return c.r < 0.3f && c.b < 0.45f; }),
              100)
        << "no dark label text";

    // A switch shows its state by its colour, on the side away from the knob.
    auto trackColour = [&](const char* name, bool isOn) {
        const Rect& r = at[name];
        const float x = isOn ? r.x + r.width * 0.22f : r.x + r.width * 0.78f;
        return shot.At({x, r.y + r.height * 0.5f});
    };
    EXPECT_TRUE(IsGreen(trackColour("Options.music/Switch", true))) << "music on";
    EXPECT_TRUE(IsGrey(trackColour("Options.vibrations/Switch", false))) << "vibrations off";
    EXPECT_TRUE(IsGrey(trackColour("Options.loop/Switch", false))) << "repeat off";
    // The knob: white, on the right for on, on the left for off.
    const Rect& music = at["Options.music/Switch"];
    EXPECT_TRUE(IsWhite(shot.At({music.x + music.width * 0.75f, music.y + music.height * 0.5f})));
    const Rect& vibrations = at["Options.vibrations/Switch"];
    EXPECT_TRUE(IsWhite(shot.At(
        {vibrations.x + vibrations.width * 0.25f, vibrations.y + vibrations.height * 0.5f})));

    // The track list names the first track on blue, and the close button is a blue disc.
    const Rect& list = at["MusicDropdown"];
    EXPECT_GT(shot.CountIn(list, IsBlue), static_cast<int>(list.width * list.height * 0.4f));
    EXPECT_GT(shot.CountIn(list, IsWhite), 150) << "no caption";
    const Rect& close = at["Options.close"];
    EXPECT_TRUE(IsBlue(shot.At({close.x + close.width * 0.2f, close.y + close.height * 0.5f})));

    // Behind the panel the game is dimmed and blurred: beside the card no sharp edge is left.
    const Rect& card = at["OptionsPanel"];
    float sharpest = 0.0f;
    for (float y = card.y + 10.0f; y < card.y + card.height - 10.0f; y += 1.0f) {
        for (float x = 1.0f; x < card.x - 4.0f; x += 1.0f) {
            sharpest = std::max(sharpest, glm::length(shot.At({x, y}) - shot.At({x + 1.0f, y})));
            sharpest = std::max(sharpest, glm::length(shot.At({x, y}) - shot.At({x, y + 1.0f})));
        }
    }
    EXPECT_LT(sharpest, 0.2f);
    const glm::vec3 behind = shot.At({270.0f, card.y * 0.5f});
    EXPECT_LT(behind.r + behind.g + behind.b, 2.2f) << "dimmed";
}

}  // namespace
