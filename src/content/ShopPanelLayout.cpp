/*
 * Builds the shop's whole interface in code: a button on the display, a dimmed backdrop, and a
 * panel whose page holds two overlaid views, the item cards and a waiting notice. Build puts the
 * ShopParent and an Animator on one root, and the builders hand the layout over by storing
 * pointers to what they made in ShopParent, ShopButtonData and the item buttons. Opening calls
 * ShopParent::ToggleShop at once, while closing only sets the "close" trigger; the motion made by
 * PanelMotion sinks the panel first and toggles the shop afterwards. That Animator sits on the
 * root and not under the hidden shopGO, so it can notice the next opening.
 */
#include "content/ShopPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/LayoutKit.h"
#include "content/ShopPreviewClips.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "shop/ShopAnimationButton.h"
#include "shop/ShopButtonData.h"
#include "shop/ShopEquipmentButton.h"
#include "shop/ShopParent.h"

namespace {

using LayoutKit::Backdrop;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Paint;
using LayoutKit::Place;
using LayoutKit::Widget;

// ---------------------------------------------------------------------------------------------
// Tuning: where everything sits on the 1080x1920 canvas (origin bottom left, y up), its colours
// and its captions. The colours are the interface's own.

const glm::vec4 PanelGlass{0.08f, 0.14f, 0.32f, 0.9f};
const glm::vec4 Card{1.0f, 0.98f, 0.93f, 1.0f};
const glm::vec4 Ink{0.13f, 0.19f, 0.35f, 1.0f};
const glm::vec4 SoftInk{0.36f, 0.42f, 0.58f, 1.0f};
const glm::vec4 Outline{0.1f, 0.2f, 0.45f, 1.0f};
const glm::vec4 Ribbon{0.2f, 0.52f, 0.96f, 1.0f};
const glm::vec4 AdOffer{1.0f, 0.56f, 0.16f, 1.0f};
const glm::vec4 Unlocked{0.24f, 0.76f, 0.36f, 1.0f};
const glm::vec4 Dim{0.03f, 0.06f, 0.16f, 0.6f};
const glm::vec4 Sheet{0.9f, 0.94f, 1.0f, 1.0f};           // the panel's inner page
const glm::vec4 InEffectCard{0.86f, 0.97f, 0.88f, 1.0f};  // a card whose item is worn now
const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

// The display's shop button, above the left upgrade card where a thumb rests.
const Place ShopToggle{{0.0f, 0.0f}, {110.0f, 560.0f}, {150.0f, 150.0f}};
const char* const ShopToggleCaption = "Shop";

const Place Panel{{0.5f, 0.5f}, {0.0f, -20.0f}, {980.0f, 1560.0f}};
const Place PanelRibbon{{0.5f, 1.0f}, {0.0f, -10.0f}, {620.0f, 150.0f}};
const char* const PanelTitle = "Shop";
const Place CloseButton{{1.0f, 1.0f}, {-30.0f, -30.0f}, {130.0f, 130.0f}};
const Place Subtitle{{0.5f, 1.0f}, {0.0f, -150.0f}, {900.0f, 60.0f}};
const char* const SubtitleText = "Watch a video to try an item for this stage!";
const Place Page{{0.5f, 0.5f}, {0.0f, -70.0f}, {920.0f, 1320.0f}};

// The items: three jumps on the upper row, three pieces of gear on the lower one.
struct ItemRow {
    // Decides which of the two enum fields counts. The other is value-initialised with {} in the
    // table and must not be read, since its zero value can't be told from a real choice.
    bool isAnimation;
    DropletAnimationType animation;
    DropletEquipmentType equipment;
    const char* title;
};
// The order sets the place: entry i goes to column i % 3 and row i / 3. The position arrays hold
// three columns and two rows, so a seventh entry would read past RowCentreY unless that array and
// RowHeadings grow too.
const ItemRow ItemTable[] = {
    {true, DropletAnimationType::Backflip, {}, "Backflip"},
    {true, DropletAnimationType::Pirouette, {}, "Pirouette"},
    {true, DropletAnimationType::Frontflip, {}, "Frontflip"},
    {false, {}, DropletEquipmentType::Shoes, "Sneakers"},
    {false, {}, DropletEquipmentType::Sunglasses, "Sunglasses"},
    {false, {}, DropletEquipmentType::Backpack, "Backpack"},
};
const char* const RowHeadings[] = {"Jumps", "Gear"};
const float RowHeadingY[] = {605.0f, -40.0f};  // from the page's middle
// With cards 500 high the upper row covers y 70 to 570 and the lower one -585 to -85, which leaves
// room for the 60 high headings at 605 and -40 inside a page reaching from -660 to 660.
const float RowCentreY[] = {320.0f, -335.0f};
// Cards are 280 wide, so a step of 300 leaves gaps of 20 and the row spans 880 of the page's 920.
const float ColumnX[] = {-300.0f, 0.0f, 300.0f};
const glm::vec2 CardSize{280.0f, 500.0f};
const Place CardTitle{{0.5f, 1.0f}, {0.0f, -42.0f}, {270.0f, 60.0f}};
const Place CardPreview{{0.5f, 1.0f}, {0.0f, -215.0f}, {250.0f, 250.0f}};
const glm::ivec2 PreviewTextureSize{256, 256};
const Place CardMarker{{0.5f, 0.0f}, {0.0f, 70.0f}, {240.0f, 92.0f}};
const char* const AdMarkerCaption = "FREE";
const char* const UnlockedMarkerCaption = "Active";

// While no video is ready.
const Place WaitingRing{{0.5f, 0.5f}, {0.0f, 170.0f}, {260.0f, 260.0f}};
const Place WaitingIcon{{0.5f, 0.5f}, {0.0f, 170.0f}, {110.0f, 110.0f}};
const Place WaitingTitle{{0.5f, 0.5f}, {0.0f, -60.0f}, {880.0f, 90.0f}};
const Place WaitingLine{{0.5f, 0.5f}, {0.0f, -150.0f}, {880.0f, 60.0f}};
const char* const WaitingTitleText = "No video ready yet";
const char* const WaitingLineText = "The items appear as soon as one has loaded.";
const int WaitingDotCount = 3;
const float WaitingDotSize = 44.0f;
const float WaitingDotSpacing = 76.0f;
const float WaitingDotsY = -250.0f;
const float WaitingDotHop = 36.0f;
const float WaitingHopSeconds = 1.2f;

// The panel rises from below the screen and settles with a small overshoot; it sinks back when
// closed.
const float OpenSeconds = 0.32f;
const float CloseSeconds = 0.2f;
// Far enough to clear the screen: half the canvas height plus half the panel's is 960 + 780 =
// 1740, and the rest covers the ribbon that sticks out above the panel's top edge.
const float HiddenOffsetY = -1900.0f;

// ---------------------------------------------------------------------------------------------
// Builders

Place Centred(glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f}) {
    // A place anchored to the middle of the parent, with the offset measured from there.
    return {{0.5f, 0.5f}, offset, size};
}

Text& OutlinedLabel(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                    float fontSize, const std::string& text = {}) {
    Text& label = Label(scene, parent, name, place, fontSize, White, text);
    label.outlineColor = Outline;
    // The outline grows with the type but never gets thinner than 3: size 84 gives 5.04, while
    // size 44 would give 2.64 and is raised to 3.
    label.outlineWidth = std::max(3.0f, fontSize * 0.06f);
    return label;
}

// A pressable face whose tint gives it its colour; `disabled` is its look while it cannot be
// pressed.
Button& MakeButton(GameObject& object, const glm::vec4& color, const glm::vec4& disabled,
                   float cornerRadius) {
    // The face itself is painted white so that the button's state colours show unchanged when they
    // tint it.
    Image& face = Paint(object, Image::ImageShape::RoundedRect, White, cornerRadius);
    face.raycastTarget = true;
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    button.normalColor = color;
    // Darkens the colour by 15 percent and leaves its alpha as it was.
    button.pressedColor = color * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    button.disabledColor = disabled;
    return button;
}

// Returns the id of the texture with this name and creates it only if there is none, so building
// the layout again reuses the earlier textures. `size` matters only on creation; an existing
// texture keeps the size it has.
int TextureNamed(const std::string& name, glm::ivec2 size) {
    const int existing = RenderTexture::FindByName(name);
    return existing >= 0 ? existing : RenderTexture::Create(size.x, size.y, name);
}

// Maps 0 to 0 and 1 to 1 but passes 1 on the way: the peak is about 1.07 near t = 0.61. A larger
// `c` makes the overshoot bigger. Callers keep t within 0 to 1.
float EaseOutBack(float t) {
    const float c = 1.4f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// A marker pill under a card's preview: an icon and a caption.
GameObject& Marker(Scene& scene, Transform& card, const char* name, const glm::vec4& color,
                   const char* icon, const char* caption) {
    GameObject& marker = Widget(scene, card, name, CardMarker);
    Paint(marker, Image::ImageShape::RoundedRect, color, CardMarker.size.y * 0.5f);
    Icon(scene, marker.transform, "Icon", {{0.0f, 0.5f}, {50.0f, 0.0f}, {56.0f, 56.0f}}, icon,
         White);
    OutlinedLabel(scene, marker.transform, "Caption", Centred({150.0f, 80.0f}, {28.0f, 0.0f}),
                  44.0f, caption);
    return marker;
}

// Makes one card and its logic. The objects' names and the texture's name are derived from the
// enum's name and not from the visible title, so a caption can be reworded without changing them.
void BuildItemCard(Scene& scene, Transform& page, const ItemRow& row, glm::vec2 at) {
    const std::string prefix = row.isAnimation ? DropletAnimationTypeName(row.animation)
                                               : DropletEquipmentTypeName(row.equipment);
    // The whole card is the item's button: a tap anywhere on it asks for the video.
    GameObject& card = Widget(scene, page, prefix + ".shopButton", Centred(CardSize, at));
    ShopButtonData& data = card.AddComponent<ShopButtonData>();
    data.shopButton = &MakeButton(card, Card, InEffectCard, 40.0f);

    // Made without text; the title travels through buttonTitle, set below.
    data.titleTMP = &Label(scene, card.transform, "titleTMP", CardTitle, 44.0f, Ink);

    GameObject& frame =
        Widget(scene, card.transform, "PreviewFrame",
               {CardPreview.anchor, CardPreview.position, CardPreview.size + glm::vec2(12.0f)});
    Paint(frame, Image::ImageShape::RoundedRect, Ribbon * glm::vec4(1, 1, 1, 0.25f), 34.0f);
    GameObject& preview = Widget(scene, card.transform, "videoRawImage", CardPreview);
    data.videoRawImage = &Paint(preview, Image::ImageShape::RoundedRect, White, 30.0f);
    VideoPlayer& player = preview.AddComponent<VideoPlayer>();
    player.isLooping = true;
    player.playOnEnable = true;
    data.videoPlayer = &player;

    data.adAvailableGO =
        &Marker(scene, card.transform, "adAvailableGO", AdOffer, "play", AdMarkerCaption);
    data.unlockedGO =
        &Marker(scene, card.transform, "unlockedGO", Unlocked, "check", UnlockedMarkerCaption);
    // Both markers occupy the same place on the card, so only one may be active at a time. A new
    // card starts out showing the ad offer.
    data.unlockedGO->SetActive(false);

    // The base pointer lets the fields common to both kinds of button be filled in once, after the
    // branch has made the right component.
    GenericShopButton* button = nullptr;
    if (row.isAnimation) {
        ShopAnimationButton& animation = card.AddComponent<ShopAnimationButton>();
        animation.dropletAnimationType = row.animation;
        button = &animation;
    } else {
        ShopEquipmentButton& equipment = card.AddComponent<ShopEquipmentButton>();
        equipment.dropletEquipmentType = row.equipment;
        button = &equipment;
    }
    button->buttonTitle = row.title;
    button->videoClip = row.isAnimation ? ShopPreviewClips::NameOf(row.animation)
                                        : ShopPreviewClips::NameOf(row.equipment);
    // Each item has its own texture because the prefix differs from card to card; a shared name
    // would make several players draw into one image.
    button->videoTexture = TextureNamed("shop." + prefix, PreviewTextureSize);
}

void BuildAvailable(Scene& scene, Transform& page, ShopParent& shop) {
    GameObject& available = scene.CreateObject("availableShopGO", &page);
    available.AddComponent<RectTransform>().Stretch();
    for (int r = 0; r < 2; ++r) {
        Label(scene, available.transform, std::string("Heading.") + RowHeadings[r],
              Centred({860.0f, 60.0f}, {0.0f, RowHeadingY[r]}), 46.0f, SoftInk, RowHeadings[r]);
    }
    for (std::size_t i = 0; i < std::size(ItemTable); ++i) {
        // For example, entry 4 (Sunglasses) gets column 1 and row 1, so its card is centred at (0,
        // -335).
        const glm::vec2 at{ColumnX[i % 3], RowCentreY[i / 3]};
        BuildItemCard(scene, available.transform, ItemTable[i], at);
    }
    shop.availableShopGO = &available;
}

void BuildUnavailable(Scene& scene, Transform& page, ShopParent& shop) {
    GameObject& unavailable = scene.CreateObject("unavailableShopGO", &page);
    unavailable.AddComponent<RectTransform>().Stretch();
    GameObject& disc = Widget(scene, unavailable.transform, "WaitingDisc", WaitingRing);
    Paint(disc, Image::ImageShape::Circle, Ribbon * glm::vec4(1, 1, 1, 0.16f));
    // Three dots that hop one after the other: the shop is waiting for a video.
    std::vector<RectTransform*> dots;
    for (int i = 0; i < WaitingDotCount; ++i) {
        // Subtracting 1 centres a row of exactly three dots, at x -76, 0 and 76. Another
        // WaitingDotCount needs (count - 1) / 2 here.
        const float x = (static_cast<float>(i) - 1.0f) * WaitingDotSpacing;
        GameObject& dot = Widget(scene, unavailable.transform, "WaitingDot" + std::to_string(i),
                                 Centred({WaitingDotSize, WaitingDotSize}, {x, WaitingDotsY}));
        Paint(dot, Image::ImageShape::Circle, Ribbon);
        dots.push_back(dot.GetComponent<RectTransform>());
    }
    Animator& hop = unavailable.AddComponent<Animator>();
    // The clock lives on the heap so that it keeps its value between calls and is shared by any
    // copies of the motion; a plain captured copy would be read-only inside the lambda.
    auto clock = std::make_shared<float>(0.0f);
    hop.motion = [dots, clock](Animator&, float dt) {
        *clock = std::fmod(*clock + dt, WaitingHopSeconds);
        // Each dot starts 0.18 of a cycle (0.216 s) after the one before and is in the air for 0.4
        // of a cycle, following half a sine wave up to WaitingDotHop. The third one lands at phase
        // 0.36 + 0.4 = 0.76, before the clock wraps at 1, so no hop is cut off. A fifth dot would
        // still be in the air at the wrap.
        for (std::size_t i = 0; i < dots.size(); ++i) {
            const float phase = *clock / WaitingHopSeconds - static_cast<float>(i) * 0.18f;
            const float k =
                phase > 0.0f && phase < 0.4f ? std::sin(phase / 0.4f * 3.14159265f) : 0.0f;
            dots[i]->anchoredPosition.y = WaitingDotsY + k * WaitingDotHop;
        }
    };
    Icon(scene, unavailable.transform, "WaitingIcon", WaitingIcon, "play", Ribbon);
    Label(scene, unavailable.transform, "WaitingTitle", WaitingTitle, 64.0f, Ink, WaitingTitleText);
    Label(scene, unavailable.transform, "WaitingLine", WaitingLine, 40.0f, SoftInk,
          WaitingLineText);
    // Hidden at first, as it fills the same page as the item cards.
    unavailable.SetActive(false);
    shop.unavailableShopGO = &unavailable;
}

// The panel's slide: "close" sinks it and then closes the shop; an opening is seen as the panel
// becoming active and rises it from below.
Animator::Motion PanelMotion(ShopParent& shop, RectTransform& panel) {
    // Lives in a shared_ptr, so it outlasts this function and carries the slide from one step to
    // the next. `t` is the progress of the current slide from 0 to 1, used for both directions,
    // and is therefore reset whenever a slide begins.
    struct State {
        bool wasOpen = false;
        bool isClosing = false;
        float t = 1.0f;
        // The trigger's id in the animator it was looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId close;
    };
    auto state = std::make_shared<State>();
    ShopParent* parent = &shop;
    RectTransform* rect = &panel;
    return [state, parent, rect](Animator& animator, float) {
        // The id is looked up once and kept. It is only looked up again if the motion runs under a
        // different animator, where the old id need not mean the same trigger.
        if (state->idsOf != &animator) {
            state->idsOf = &animator;
            state->close = animator.TriggerId("close");
        }
        // Real time: the slide finishes even while the game is paused under a dialog.
        const float dt = Time::unscaledDeltaTime;
        const bool isOpen = parent->IsShopOpen();
        // Reacts to the change from shut to open, not to the open state itself; otherwise the rise
        // would restart at every step. It also clears a closing that was cut short.
        if (isOpen && !state->wasOpen) {
            state->t = 0.0f;
            state->isClosing = false;
        }
        state->wasOpen = isOpen;
        // ConsumeTrigger comes first so that the trigger is used up even when the shop is shut or
        // already sinking. Behind the other tests it would stay set and close the panel right
        // after the next opening. A second press during the slide is swallowed and does not
        // restart it.
        if (animator.ConsumeTrigger(state->close) && isOpen && !state->isClosing) {
            state->isClosing = true;
            state->t = 0.0f;
        }
        if (!isOpen) {
            return;
        }
        float offset = 0.0f;
        if (state->isClosing) {
            state->t = std::min(1.0f, state->t + dt / CloseSeconds);
            // The square makes the panel start slowly and speed up: halfway through the time it
            // has sunk only 475 of the 1900 units.
            offset = HiddenOffsetY * state->t * state->t;
            if (state->t >= 1.0f) {
                state->isClosing = false;
                // The shop is toggled only now that the panel is out of sight. Doing it when the
                // trigger arrives would end the slide, as the motion returns early once the shop
                // is shut.
                parent->ToggleShop();
                // Recorded at once, so that a shop reopened before the next step still counts as a
                // new opening and gets its rise.
                state->wasOpen = false;
                offset = 0.0f;
            }
        } else {
            state->t = std::min(1.0f, state->t + dt / OpenSeconds);
            // Starts at -1900, goes about 134 units above the resting place at the peak of the
            // overshoot, and ends at exactly 0.
            offset = HiddenOffsetY * (1.0f - EaseOutBack(state->t));
        }
        // Computed from the fixed resting place and not added to the current one, so no error
        // builds up. While the shop is open this overwrites any position set elsewhere.
        rect->anchoredPosition = Panel.position + glm::vec2(0.0f, offset);
    };
}

}  // namespace

namespace ShopPanelLayout {

// Builds the tree from the root down, because each widget needs its parent's transform. The
// lambdas below capture references to components of the scene, not to locals of this function, so
// they stay valid after it returns for as long as the root exists.
ShopParent& Build(Scene& scene) {
    GameObject& root = scene.CreateObject("ShopCanvas");
    root.AddComponent<Canvas>().sortingOrder = ShopLayer;
    root.AddComponent<RectTransform>().Stretch();
    ShopParent& shop = root.AddComponent<ShopParent>();
    Animator& motion = root.AddComponent<Animator>();

    GameObject& shopGO = scene.CreateObject("shopGO", &root.transform);
    Backdrop(shopGO);
    // The dim takes every touch: the game behind is not played through the open shop.
    Paint(shopGO, Image::ImageShape::Rect, Dim).raycastTarget = true;
    shop.shopGO = &shopGO;

    GameObject& panel = Widget(scene, shopGO.transform, "Panel", Panel);
    Paint(panel, Image::ImageShape::RoundedRect, Card, 64.0f);
    GameObject& ribbon = Widget(scene, panel.transform, "Ribbon", PanelRibbon);
    Paint(ribbon, Image::ImageShape::RoundedRect, Ribbon, 56.0f);
    Icon(scene, ribbon.transform, "Icon", {{0.0f, 0.5f}, {110.0f, 0.0f}, {90.0f, 90.0f}}, "shop",
         White);
    OutlinedLabel(scene, ribbon.transform, "ShopTitle", Centred({400.0f, 130.0f}, {30.0f, 0.0f}),
                  84.0f, PanelTitle);
    Label(scene, panel.transform, "Subtitle", Subtitle, 38.0f, SoftInk, SubtitleText);

    GameObject& page = Widget(scene, panel.transform, "Page", Page);
    Paint(page, Image::ImageShape::RoundedRect, Sheet, 48.0f);
    BuildAvailable(scene, page.transform, shop);
    BuildUnavailable(scene, page.transform, shop);

    GameObject& close = Widget(scene, panel.transform, CloseButtonName, CloseButton);
    // The same colour is given for normal and disabled, so this button looks alike in both states.
    Button& closeButton = MakeButton(close, AdOffer, AdOffer, CloseButton.size.x * 0.5f);
    closeButton.targetGraphic->shape = Image::ImageShape::Circle;
    Icon(scene, close.transform, "Icon", Centred({64.0f, 64.0f}), "close", White);
    closeButton.onClick.Join([&motion] { motion.SetTrigger("close"); });
    // Set only here because the motion needs the panel's RectTransform, which must exist by now.
    motion.motion = PanelMotion(shop, *panel.GetComponent<RectTransform>());
    // The shop starts shut. The root stays active, so its Animator is not switched off with the
    // panel.
    shopGO.SetActive(false);

    // The display's button rides with the bottom bar, so it leaves the screen with the upgrades.
    GameObject* bottomBar = scene.Find("BottomBar");
    // The bar is looked up once, now, so it has to be in the scene before Build is called. Without
    // it the button goes on the shop's own root, which stays active while the panel is hidden, and
    // the shop can still be opened.
    Transform& hud = bottomBar != nullptr ? bottomBar->transform : root.transform;
    GameObject& toggle = Widget(scene, hud, ShopToggleName, ShopToggle);
    Button& toggleButton = MakeButton(toggle, PanelGlass, PanelGlass, ShopToggle.size.x * 0.5f);
    toggleButton.targetGraphic->shape = Image::ImageShape::Circle;
    GameObject& rim = Widget(scene, toggle.transform, "Rim", Centred(ShopToggle.size));
    Paint(rim, Image::ImageShape::Ring, AdOffer).ringThickness = 0.08f;
    Icon(scene, toggle.transform, "Icon", Centred({86.0f, 86.0f}, {0.0f, 8.0f}), "shop", White);
    OutlinedLabel(scene, toggle.transform, "Caption", {{0.5f, 0.0f}, {0.0f, 4.0f}, {200.0f, 56.0f}},
                  40.0f, ShopToggleCaption);
    // One button does both: opening takes effect immediately and the motion then raises the panel,
    // whereas closing goes through the trigger so that the panel can sink before the shop is
    // toggled.
    toggleButton.onClick.Join([&shop, &motion] {
        if (shop.IsShopOpen()) {
            motion.SetTrigger("close");
        } else {
            shop.ToggleShop();
        }
    });
    return shop;
}

}  // namespace ShopPanelLayout
