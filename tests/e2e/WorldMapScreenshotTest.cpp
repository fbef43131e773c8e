// Opens the world map in the built game offscreen on a saved later stage and checks the picture:
// played and current stages show their own stage pictures, the current one has its gold frame,
// the next one its lock, later ones are black. Where each slot lies comes from the same scene
// built headless with the same canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/WorldMenu.h"
#include "app/WorldStageScript.h"
#include "e2e/MeasuredGameScene.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int SavedStage = 2;

// The pixels of a rectangle, every third one, inset past rounded corners.
std::vector<glm::vec3> Samples(const ScreenshotPicture& shot, const Rect& r, float inset = 4.0f) {
    return shot.Samples(r, inset, 3.0f);
}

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
    MeasuredGameScene game([](SaveStore& store) { store.SaveInt("currentStageNum", SavedStage); });
    WorldMenu::Instance->ToggleWorldMenu();
    game.Step(60);
    SlotRects rects;
    for (int i = 0; i < 5; ++i) {
        const WorldStageScript* slot = WorldMenu::Instance->worldStages[i];
        rects.picture[i] =
            slot->stageImage->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
        rects.card[i] = slot->GetGameObject().GetComponent<RectTransform>()->GetScreenRect();
    }
    // The map's own title: other panels have a "Title" of their own.
    for (const auto& object : game.GetScene().GetObjects()) {
        const Transform* parent = object->transform.GetParent();
        if (object->name == "Title" && parent != nullptr &&
            parent->GetGameObject().name == "Header") {
            rects.title = object->GetComponent<RectTransform>()->GetScreenRect();
        }
    }
    return rects;
}

}  // namespace

TEST(WorldMapScreenshotTest, TheOpenMapShowsStagePicturesMarkersAndSilhouettes) {
    ScreenshotPicture shot;
    {
        const OffscreenGame game("plinkwell-map");
        {
            SaveStore saved(game.DataDir());
            saved.SaveInt("currentStageNum", SavedStage);
        }
        ASSERT_EQ(game.Shoot("map.png", 450, {}, {"PLINKWELL_SCREENSHOT_PRESS=worldMapButton"}), 0);
        ASSERT_TRUE(shot.Load(game / "map.png"));
    }
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    const SlotRects rects = MeasureSlots();
    // Played and current stages: a real picture (many colours), each stage its own.
    for (int i = 0; i <= SavedStage; ++i) {
        EXPECT_GT(Spread(Samples(shot, rects.picture[i], 12.0f)), 0.08f)
            << "slot " << i << " is flat";
    }
    EXPECT_GT(
        glm::length(Mean(Samples(shot, rects.picture[0])) - Mean(Samples(shot, rects.picture[1]))),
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
    for (const glm::vec3& c : Samples(shot, lockArea, 0.0f)) {
        lockGold += IsGold(c) ? 1 : 0;
    }
    EXPECT_GT(lockGold, 20) << "no lock on the next stage";

    // The stage after it: a black silhouette (inset past the rounded corners).
    const std::vector<glm::vec3> black = Samples(shot, rects.picture[SavedStage + 2], 12.0f);
    const glm::vec3 silhouette = Mean(black);
    EXPECT_LT(silhouette.r + silhouette.g + silhouette.b, 0.05f);
    EXPECT_LT(Spread(black), 0.02f);

    // The title in the header: white letters.
    int white = 0;
    for (const glm::vec3& c : Samples(shot, rects.title, 0.0f)) {
        white += (c.r > 0.92f && c.g > 0.92f && c.b > 0.92f) ? 1 : 0;
    }
    EXPECT_GT(white, 100) << "no title";
}
