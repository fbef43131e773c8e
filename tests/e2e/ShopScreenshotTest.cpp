// Opens the shop in the built game offscreen, with the sunglasses obtained in the saved stage, and
// checks the picture: the panel's title, every item's live preview showing the droplet, the ad
// marker under each item that can be obtained and the unlocked marker under the one in effect.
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

#include "content/GameScene.h"
#include "content/ShopPanelLayout.h"
#include "e2e/GameProcess.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shop/DropletEquipmentType.h"

namespace {

namespace fs = std::filesystem;

const char* const Items[] = {"Backflip", "Pirouette",  "Frontflip",
                             "Shoes",    "Sunglasses", "Backpack"};
const std::string InEffect = "Sunglasses";

using GameProcess::BinaryPath;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::vec3 At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    // The pixels of a rectangle (screen pixels, origin bottom left), every other pixel, inset.
    std::vector<glm::vec3> Samples(const Rect& r, float inset) const {
        std::vector<glm::vec3> out;
        for (float y = r.y + inset; y < r.y + r.height - inset; y += 2.0f) {
            for (float x = r.x + inset; x < r.x + r.width - inset; x += 2.0f) {
                const int px = static_cast<int>(x);
                const int py = static_cast<int>(y);
                if (px >= 0 && py >= 0 && px < width && py < height) {
                    out.push_back(At(px, py));
                }
            }
        }
        return out;
    }
};

template <class Predicate>
int Count(const std::vector<glm::vec3>& samples, Predicate is) {
    int count = 0;
    for (const glm::vec3& c : samples) {
        count += is(c) ? 1 : 0;
    }
    return count;
}

bool IsDropletBlue(glm::vec3 c) {
    return c.b > 0.75f && c.b > c.r + 0.3f && c.g > 0.45f;
}
bool IsOrange(glm::vec3 c) {
    return c.r > 0.85f && c.g > 0.4f && c.g < 0.7f && c.b < 0.3f;
}
bool IsGreen(glm::vec3 c) {
    return c.g > 0.6f && c.r < 0.4f && c.b < 0.5f;
}

// The ad and the unlocked marker of an item lie in the same place.
struct ItemRects {
    Rect preview, marker;
};

Rect ScreenRect(Scene& scene, const std::string& path) {
    GameObject* object = UiSystem::Get().FindShownWidget(scene, path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? object->GetComponent<RectTransform>()->GetScreenRect() : Rect{};
}

// Where the widgets lie on a 540x960 screen with the shop open and settled.
std::map<std::string, ItemRects> MeasureShop(Rect& title) {
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    Input::Reset();
    SaveStore store("");
    SaveStore::SetCurrent(&store);
    std::map<std::string, ItemRects> rects;
    {
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config config = GameScene::DefaultConfig();
        engine->LoadScene([config](Scene& scene) { GameScene::Build(scene, config); });
        engine->Step(1.0f / 60.0f);
        Scene& scene = engine->GetScene();
        UiSystem::Get().PressWidget(scene, ShopPanelLayout::ShopToggleName);
        for (int i = 0; i < 60; ++i) {
            engine->Step(1.0f / 60.0f);
        }
        // No video here: show the items anyway, to measure them.
        scene.Find("availableShopGO")->SetActive(true);
        scene.Find("unavailableShopGO")->SetActive(false);
        for (const char* item : Items) {
            const std::string card = std::string(item) + ".shopButton/";
            rects[item].preview = ScreenRect(scene, card + "videoRawImage");
            rects[item].marker = ScreenRect(scene, card + "adAvailableGO");
        }
        title = ScreenRect(scene, "ShopTitle");
    }
    SaveStore::SetCurrent(nullptr);
    return rects;
}

// Runs the game offscreen on a saved store with the sunglasses obtained in stage 0, opens the
// shop after the first frame and loads the picture.
Shot ShootOpenShop(const std::string& ads) {
    const fs::path dir = fs::temp_directory_path() / ("plinkwell-shop-" + std::to_string(getpid()));
    fs::create_directories(dir / "xdg");
    {
        SaveStore saved((dir / "data").string());
        saved.SaveInt("currentStageNum", 0);
        saved.SaveEnumMap("shopEquipment", std::map<DropletEquipmentType, int>{
                                               {DropletEquipmentType::Shoes, -1},
                                               {DropletEquipmentType::Sunglasses, 0},
                                               {DropletEquipmentType::Backpack, -1}});
    }
    const fs::path file = dir / "shop.png";
    Shot shot;
    const int status = GameProcess::Run(
        {BinaryPath(), "--screenshot", file.string(), "--frames", "240", "--data-dir",
         (dir / "data").string(), "--seed", "1", "--ads", ads},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
         "XDG_RUNTIME_DIR=" + (dir / "xdg").string(), "ASAN_OPTIONS=detect_leaks=0",
         std::string("PLINKWELL_SCREENSHOT_PRESS=") + ShopPanelLayout::ShopToggleName});
    EXPECT_EQ(status, 0);
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4);
    if (data != nullptr) {
        shot.rgba.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 4);
        stbi_image_free(data);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return shot;
}

// Where the no-video notice's title lies with the shop open.
Rect MeasureNotice() {
    Screen::width = 540;
    Screen::height = 960;
    Time::Reset();
    Input::Reset();
    SaveStore store("");
    SaveStore::SetCurrent(&store);
    Rect notice;
    {
        auto engine = std::make_unique<Engine>();
        GameScene::RegisterTemplates(engine->GetPool());
        const GameScene::Config config = GameScene::DefaultConfig();
        engine->LoadScene([config](Scene& scene) { GameScene::Build(scene, config); });
        engine->Step(1.0f / 60.0f);
        UiSystem::Get().PressWidget(engine->GetScene(), ShopPanelLayout::ShopToggleName);
        for (int i = 0; i < 60; ++i) {
            engine->Step(1.0f / 60.0f);
        }
        notice = ScreenRect(engine->GetScene(), "unavailableShopGO/WaitingTitle");
    }
    SaveStore::SetCurrent(nullptr);
    return notice;
}

}  // namespace

TEST(ShopScreenshotTest, TheOpenShopShowsEveryItemsPreviewAndItsMarker) {
    const Shot shot = ShootOpenShop("always");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    Rect title;
    const std::map<std::string, ItemRects> rects = MeasureShop(title);
    EXPECT_GT(Count(shot.Samples(title, 0.0f),
                    [](glm::vec3 c) { return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f; }),
              60)
        << "no title";
    for (const char* item : Items) {
        SCOPED_TRACE(item);
        const ItemRects& r = rects.at(item);
        // The droplet on its little stage: a good patch of droplet blue in the middle of the
        // picture, which the empty texture or a frozen backdrop would not have.
        const std::vector<glm::vec3> preview = shot.Samples(r.preview, 10.0f);
        ASSERT_FALSE(preview.empty());
        EXPECT_GT(Count(preview, IsDropletBlue), static_cast<int>(preview.size() / 20))
            << "no droplet in the preview";
        const std::vector<glm::vec3> marker = shot.Samples(r.marker, 6.0f);
        const bool inEffect = item == InEffect;
        EXPECT_EQ(Count(marker, IsOrange) > static_cast<int>(marker.size() / 4), !inEffect)
            << "the ad marker";
        EXPECT_EQ(Count(marker, IsGreen) > static_cast<int>(marker.size() / 4), inEffect)
            << "the unlocked marker";
    }
}

TEST(ShopScreenshotTest, WithNoVideoTheShopSaysSoInsteadOfShowingItems) {
    const Shot shot = ShootOpenShop("never");
    ASSERT_EQ(shot.width, 540);
    Rect title;
    const std::map<std::string, ItemRects> rects = MeasureShop(title);
    for (const char* item : Items) {
        const std::vector<glm::vec3> marker = shot.Samples(rects.at(item).marker, 6.0f);
        EXPECT_LT(Count(marker, IsOrange), static_cast<int>(marker.size() / 20))
            << item << ": no item is offered";
    }
    // The notice's dark title line in the middle of the page.
    Rect notice = MeasureNotice();
    EXPECT_GT(Count(shot.Samples(notice, 0.0f),
                    [](glm::vec3 c) { return c.r < 0.3f && c.g < 0.35f && c.b < 0.5f; }),
              80)
        << "no message";
}
