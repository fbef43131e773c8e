// Opens the shop in the built game offscreen, with the sunglasses obtained in the saved stage, and
// checks the picture: the panel's title, every item's live preview showing the droplet, the ad
// marker under each item that can be obtained and the unlocked marker under the one in effect.
// Where each widget lies comes from the same scene built headless with the same canvas.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/ShopPanelLayout.h"
#include "e2e/MeasuredGameScene.h"
#include "e2e/OffscreenGame.h"
#include "e2e/ScreenshotPicture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shop/DropletEquipmentType.h"

namespace {

const char* const Items[] = {"Backflip", "Pirouette",  "Frontflip",
                             "Shoes",    "Sunglasses", "Backpack"};
const std::string InEffect = "Sunglasses";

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
    MeasuredGameScene game;
    Scene& scene = game.GetScene();
    UiSystem::Get().PressWidget(scene, ShopPanelLayout::ShopToggleName);
    game.Step(60);
    // No video here: show the items anyway, to measure them.
    scene.Find("availableShopGO")->SetActive(true);
    scene.Find("unavailableShopGO")->SetActive(false);
    std::map<std::string, ItemRects> rects;
    for (const char* item : Items) {
        const std::string card = std::string(item) + ".shopButton/";
        rects[item].preview = ScreenRect(scene, card + "videoRawImage");
        rects[item].marker = ScreenRect(scene, card + "adAvailableGO");
    }
    title = ScreenRect(scene, "ShopTitle");
    return rects;
}

// Runs the game offscreen on a saved store with the sunglasses obtained in stage 0, opens the
// shop after the first frame and loads the picture.
ScreenshotPicture ShootOpenShop(const std::string& ads) {
    const OffscreenGame game("plinkwell-shop");
    {
        SaveStore saved(game.DataDir());
        saved.SaveInt("currentStageNum", 0);
        saved.SaveEnumMap("shopEquipment", std::map<DropletEquipmentType, int>{
                                               {DropletEquipmentType::Shoes, -1},
                                               {DropletEquipmentType::Sunglasses, 0},
                                               {DropletEquipmentType::Backpack, -1}});
    }
    EXPECT_EQ(
        game.Shoot("shop.png", 240, {"--ads", ads},
                   {std::string("PLINKWELL_SCREENSHOT_PRESS=") + ShopPanelLayout::ShopToggleName}),
        0);
    ScreenshotPicture shot;
    shot.Load(game / "shop.png");
    return shot;
}

// Where the no-video notice's title lies with the shop open.
Rect MeasureNotice() {
    MeasuredGameScene game;
    UiSystem::Get().PressWidget(game.GetScene(), ShopPanelLayout::ShopToggleName);
    game.Step(60);
    return ScreenRect(game.GetScene(), "unavailableShopGO/WaitingTitle");
}

}  // namespace

TEST(ShopScreenshotTest, TheOpenShopShowsEveryItemsPreviewAndItsMarker) {
    const ScreenshotPicture shot = ShootOpenShop("always");
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    Rect title;
    const std::map<std::string, ItemRects> rects = MeasureShop(title);
    EXPECT_GT(Count(shot.Samples(title, 0.0f, 2.0f),
                    [](glm::vec3 c) { return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f; }),
              60)
        << "no title";
    for (const char* item : Items) {
        SCOPED_TRACE(item);
        const ItemRects& r = rects.at(item);
        // The droplet on its little stage: a good patch of droplet blue in the middle of the
        // picture, which the empty texture or a frozen backdrop would not have.
        const std::vector<glm::vec3> preview = shot.Samples(r.preview, 10.0f, 2.0f);
        ASSERT_FALSE(preview.empty());
        EXPECT_GT(Count(preview, IsDropletBlue), static_cast<int>(preview.size() / 20))
            << "no droplet in the preview";
        const std::vector<glm::vec3> marker = shot.Samples(r.marker, 6.0f, 2.0f);
        const bool inEffect = item == InEffect;
        EXPECT_EQ(Count(marker, IsOrange) > static_cast<int>(marker.size() / 4), !inEffect)
            << "the ad marker";
        EXPECT_EQ(Count(marker, IsGreen) > static_cast<int>(marker.size() / 4), inEffect)
            << "the unlocked marker";
    }
}

TEST(ShopScreenshotTest, WithNoVideoTheShopSaysSoInsteadOfShowingItems) {
    const ScreenshotPicture shot = ShootOpenShop("never");
    ASSERT_EQ(shot.width, 540);
    Rect title;
    const std::map<std::string, ItemRects> rects = MeasureShop(title);
    for (const char* item : Items) {
        const std::vector<glm::vec3> marker = shot.Samples(rects.at(item).marker, 6.0f, 2.0f);
        EXPECT_LT(Count(marker, IsOrange), static_cast<int>(marker.size() / 20))
            << item << ": no item is offered";
    }
    // The notice's dark title line in the middle of the page.
    Rect notice = MeasureNotice();
    EXPECT_GT(Count(shot.Samples(notice, 0.0f, 2.0f),
                    [](glm::vec3 c) { return c.r < 0.3f && c.g < 0.35f && c.b < 0.5f; }),
              80)
        << "no message";
}
