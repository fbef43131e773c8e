// Opens the options panel in the built game offscreen on a first launch and checks the picture:
// the card with its title, the switches on (green) for music and off (grey) for vibrations and
// repeat, the track list's caption, the close button, and the game behind dimmed and blurred.
// Where each widget lies comes from the same scene built headless with the same canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/Options.h"
#include "e2e/MeasuredGameScene.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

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
    std::map<std::string, Rect> rects;
    {
        MeasuredGameScene game;
        EXPECT_TRUE(UiSystem::Get().PressWidget(game.GetScene(), "optionsButton"));
        game.Step(40);
        for (const char* name : {"OptionsPanel", "OptionsTitle", "Options.close", "MusicDropdown",
                                 "Options.music/Switch", "Options.vibrations/Switch",
                                 "Options.loop/Switch", "Options.sound/Label"}) {
            GameObject* object = UiSystem::Get().FindShownWidget(game.GetScene(), name);
            EXPECT_NE(object, nullptr) << name;
            if (object != nullptr) {
                rects[name] = object->GetComponent<RectTransform>()->GetScreenRect();
            }
        }
    }
    Options::ForgetRunSettings();
    return rects;
}

TEST(OptionsScreenshotTest, TheOpenPanelShowsItsSwitchesTrackListAndCloseButton) {
    ScreenshotPicture shot;
    {
        const OffscreenGame game("plinkwell-options");
        ASSERT_EQ(game.Shoot("options.png", 41, {}, {"PLINKWELL_SCREENSHOT_PRESS=optionsButton"}),
                  0);
        ASSERT_TRUE(shot.Load(game / "options.png"));
    }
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
