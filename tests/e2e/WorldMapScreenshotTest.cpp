// Opens the world map in the built game offscreen on a saved later stage and checks the picture:
// played and current stages show their own stage pictures, the current one has its gold frame,
// the next one its lock, later ones are black. Where each slot lies comes from the same scene
// built headless with the same canvas.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/WorldMenu.h"
#include "app/WorldStageScript.h"
#include "content/GameScene.h"
#include "e2e/GameProcess.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

constexpr int SavedStage = 2;

using GameProcess::BinaryPath;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::vec3 At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The pixels of a rectangle (screen pixels, origin bottom left), every few pixels, inset.
    std::vector<glm::vec3> Samples(const Rect& r, float inset = 4.0f) const {
        std::vector<glm::vec3> out;
        for (float y = r.y + inset; y < r.y + r.height - inset; y += 3.0f) {
            for (float x = r.x + inset; x < r.x + r.width - inset; x += 3.0f) {
                if (Inside(static_cast<int>(x), static_cast<int>(y))) {
                    out.push_back(At(static_cast<int>(x), static_cast<int>(y)));
                }
            }
        }
        return out;
    }
};

glm::vec3 Mean(const std::vector<glm::vec3>& samples) {
    glm::vec3 sum{0.0f};
    for (const glm::vec3& c : samples) {
        sum += c;
    }
    return samples.empty() ? sum : sum / static_cast<float>(samples.size());
}

float Spread(const std::vector<glm::vec3>& samples) {
    const glm::vec3 mean = Mean(samples);
    float sum = 0.0f;
    for (const glm::vec3& c : samples) {
        sum += glm::dot(c - mean, c - mean);
    }
    return samples.empty() ? 0.0f : std::sqrt(sum / static_cast<float>(samples.size()));
}

bool IsGold(glm::vec3 c) {
    return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f;
}

// Where the slots lie on a 540x960 screen with the map open on the saved stage.
struct SlotRects {
    Rect picture[5];
    Rect card[5];
    Rect title;
};

SlotRects MeasureSlots() {
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    Input::Reset();
    SaveStore store("");
    SaveStore::SetCurrent(&store);
    store.SaveInt("currentStageNum", SavedStage);
    SlotRects rects;
    {
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config config = GameScene::DefaultConfig();
        engine->LoadScene([config](Scene& scene) { GameScene::Build(scene, config); });
        engine->Step(1.0f / 60.0f);
        WorldMenu::Instance->ToggleWorldMenu();
        for (int i = 0; i < 60; ++i) {
            engine->Step(1.0f / 60.0f);
        }
        for (int i = 0; i < 5; ++i) {
            const WorldStageScript* slot = WorldMenu::Instance->worldStages[i];
            rects.picture[i] =
                slot->stageImage->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
            rects.card[i] = slot->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
        }
        // The map's own title: other panels have a "Title" of their own.
        for (const auto& object : engine->GetScene().GetObjects()) {
            const Transform* parent = object->transform.GetParent();
            if (object->name == "Title" && parent != nullptr &&
                parent->GetGameObject().name == "Header") {
                rects.title = object->GetComponent<RectTransform>()->GetScreenRect();
            }
        }
    }
    SaveStore::SetCurrent(nullptr);
    return rects;
}

}  // namespace

TEST(WorldMapScreenshotTest, TheOpenMapShowsStagePicturesMarkersAndSilhouettes) {
    const fs::path dir = fs::temp_directory_path() / ("plinkwell-map-" + std::to_string(getpid()));
    fs::create_directories(dir / "xdg");
    {
        SaveStore saved((dir / "data").string());
        saved.SaveInt("currentStageNum", SavedStage);
    }
    const fs::path file = dir / "map.png";
    ASSERT_EQ(GameProcess::Run(
                  {BinaryPath(), "--screenshot", file.string(), "--frames", "450", "--data-dir",
                   (dir / "data").string(), "--seed", "1"},
                  {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                   "XDG_RUNTIME_DIR=" + (dir / "xdg").string(), "ASAN_OPTIONS=detect_leaks=0",
                   "PLINKWELL_SCREENSHOT_PRESS=worldMapButton"}),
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

    const SlotRects rects = MeasureSlots();
    // Played and current stages: a real picture (many colours), each stage its own.
    for (int i = 0; i <= SavedStage; ++i) {
        EXPECT_GT(Spread(shot.Samples(rects.picture[i], 12.0f)), 0.08f)
            << "slot " << i << " is flat";
    }
    EXPECT_GT(
        glm::length(Mean(shot.Samples(rects.picture[0])) - Mean(shot.Samples(rects.picture[1]))),
        0.05f)
        << "two stages show the same picture";

    // The current stage's gold frame just outside its card, on both sides.
    const Rect& current = rects.card[SavedStage];
    int gold = 0;
    for (float y = current.y + 10.0f; y < current.y + current.height - 10.0f; y += 4.0f) {
        gold += IsGold(shot.At(static_cast<int>(current.x) - 3, static_cast<int>(y))) ? 1 : 0;
        gold +=
            IsGold(shot.At(static_cast<int>(current.x + current.width) + 2, static_cast<int>(y)))
                ? 1
                : 0;
    }
    EXPECT_GT(gold, 20) << "no gold frame around the current stage";
    for (int i : {SavedStage - 1, SavedStage + 1}) {
        EXPECT_FALSE(IsGold(shot.At(static_cast<int>(rects.card[i].x) - 3,
                                    static_cast<int>(rects.card[i].Center().y))))
            << "slot " << i << " is framed as current";
    }

    // The next stage: the gold lock over its darkened picture.
    const Rect& locked = rects.picture[SavedStage + 1];
    const Rect lockArea{locked.Center().x - 20.0f, locked.Center().y - 20.0f, 40.0f, 40.0f};
    int lockGold = 0;
    for (const glm::vec3& c : shot.Samples(lockArea, 0.0f)) {
        lockGold += IsGold(c) ? 1 : 0;
    }
    EXPECT_GT(lockGold, 20) << "no lock on the next stage";

    // The stage after it: a black silhouette (inset past the rounded corners).
    const std::vector<glm::vec3> black = shot.Samples(rects.picture[SavedStage + 2], 12.0f);
    const glm::vec3 silhouette = Mean(black);
    EXPECT_LT(silhouette.r + silhouette.g + silhouette.b, 0.05f);
    EXPECT_LT(Spread(black), 0.02f);

    // The title in the header: white letters.
    int white = 0;
    for (const glm::vec3& c : shot.Samples(rects.title, 0.0f)) {
        white += (c.r > 0.92f && c.g > 0.92f && c.b > 0.92f) ? 1 : 0;
    }
    EXPECT_GT(white, 100) << "no title";
}
