#include "content/InterfaceLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LayoutKit.h"
#include "content/PlinkwellClips.h"
#include "content/ReturnToPoolAfter.h"
#include "platform/ads/AdService.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralMotions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoClipLibrary.h"
#include "platform/video/VideoPlayer.h"
#include "ui/AdOverlay.h"
#include "ui/DoubleMoneyScript.h"
#include "ui/DualAdScript.h"
#include "ui/PopUpScript.h"
#include "ui/UIManager.h"
#include "ui/UiRingSpawner.h"
#include "ui/WaterUILoop.h"
#include "upgrades/SpecificUpgradeButton.h"
#include "upgrades/UpgradeButtonData.h"
#include "upgrades/UpgradeType.h"

namespace {

using LayoutKit::Backdrop;
using LayoutKit::Group;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Paint;
using LayoutKit::Place;
using LayoutKit::Widget;

// ---------------------------------------------------------------------------------------------
// Tuning: where everything sits on the 1080x1920 canvas (origin bottom left, y up), its colours
// and its captions.

struct Palette {
    glm::vec4 panel;       // the dark glass behind the counters
    glm::vec4 card;        // light cards and pop-up panels
    glm::vec4 ink;         // text on light cards
    glm::vec4 outline;     // around white text over the sky
    glm::vec4 buy;         // a button that pays out or buys
    glm::vec4 plain;       // a button for the plain choice
    glm::vec4 unusable;    // the tint of a button that cannot be pressed now
    glm::vec4 ribbon;      // the title band of a pop-up
    glm::vec4 adOffer;     // the free-upgrade offer
    glm::vec4 barBack;     // the empty part of the water bar
    glm::vec4 dim;         // over the game behind an open pop-up
    glm::vec4 adBackdrop;  // behind the house ad's clip
};

const Palette Colors{
    /*panel*/ {0.08f, 0.14f, 0.32f, 0.9f},
    /*card*/ {1.0f, 0.98f, 0.93f, 1.0f},
    /*ink*/ {0.13f, 0.19f, 0.35f, 1.0f},
    /*outline*/ {0.1f, 0.2f, 0.45f, 1.0f},
    /*buy*/ {0.24f, 0.76f, 0.36f, 1.0f},
    /*plain*/ {0.36f, 0.48f, 0.86f, 1.0f},
    /*unusable*/ {0.8f, 0.81f, 0.85f, 0.7f},
    /*ribbon*/ {0.2f, 0.52f, 0.96f, 1.0f},
    /*adOffer*/ {1.0f, 0.56f, 0.16f, 1.0f},
    /*barBack*/ {0.08f, 0.14f, 0.32f, 0.62f},
    /*dim*/ {0.03f, 0.06f, 0.16f, 0.55f},
    /*adBackdrop*/ {0.03f, 0.05f, 0.12f, 1.0f},
};

// The money counter sits in the top right corner, where the cash of a golden droplet flies to.
const Place MoneyPanel{{1.0f, 1.0f}, {-300.0f, -105.0f}, {540.0f, 136.0f}};
const Place MoneyCoin{{0.0f, 0.5f}, {70.0f, 0.0f}, {104.0f, 104.0f}};
const Place MoneyText{{0.5f, 0.5f}, {45.0f, 0.0f}, {410.0f, 120.0f}};
const float MoneyFontSize = 84.0f;
// Floating amounts start below the counter, clear of it, and rise only a little.
const Place MoneyCounterSpawn{{1.0f, 1.0f}, {-300.0f, -242.0f}, {10.0f, 10.0f}};
const Place DoubleMoneyCounter{{1.0f, 1.0f}, {-655.0f, -105.0f}, {136.0f, 136.0f}};

const Place WaterBar{{0.5f, 1.0f}, {-60.0f, -325.0f}, {780.0f, 78.0f}};
const float WaterBarInset = 9.0f;
const Place WaterIcon{{0.0f, 0.5f}, {0.0f, 0.0f}, {132.0f, 132.0f}};
const Place WaterBadge{{1.0f, 0.5f}, {80.0f, 0.0f}, {184.0f, 184.0f}};
// Small enough that the widest fraction of the last stages (48,999.5 over 49,000) stays inside the
// badge.
const float WaterLevelFontSize = 38.0f;
const glm::vec4 WaterBlue{0.3f, 0.7f, 1.0f, 1.0f};
const glm::vec4 Gold{1.0f, 0.8f, 0.2f, 1.0f};

// Between the shop and world-map buttons and their captions (x 210 to 870), above the upgrade
// cards, so that the offers at the sides are clear of it.
const Place TutorialHint{{0.5f, 0.0f}, {0.0f, 560.0f}, {600.0f, 120.0f}};
const Place TutorialIcon{{0.0f, 0.5f}, {62.0f, 0.0f}, {80.0f, 80.0f}};
const Place TutorialLabel{{0.5f, 0.5f}, {38.0f, 0.0f}, {450.0f, 100.0f}};
const float TutorialFontSize = 48.0f;
const char* const TutorialText = "Tap to speed up!";

// The three upgrade cards along the bottom edge. Only the price pill takes touches: a tap on the
// rest of a card still speeds the droplets up.
struct UpgradeButtonRow {
    UpgradeType type;
    const char* prefix;  // object names: "<prefix>.upgradeButton", "<prefix>.adUpgradeButton"
    const char* title;
    const char* sprite;
    float x;  // the card's centre from the middle of the screen
    glm::vec4 color;
};
const UpgradeButtonRow UpgradeButtonTable[] = {
    {UpgradeType::Speed, "Speed", "Spawn Rate", "speed", -350.0f, {1.0f, 0.6f, 0.2f, 1.0f}},
    {UpgradeType::Size, "Size", "Droplet Size", "size", 0.0f, {0.25f, 0.6f, 1.0f, 1.0f}},
    {UpgradeType::Income, "Income", "Income", "income", 350.0f, {0.3f, 0.78f, 0.4f, 1.0f}},
};
const glm::vec2 UpgradeCardSize{330.0f, 400.0f};
const float UpgradeCardCentreY = 240.0f;
const Place UpgradeTitle{{0.5f, 1.0f}, {0.0f, -46.0f}, {310.0f, 70.0f}};
const Place UpgradeIconBack{{0.5f, 0.5f}, {0.0f, 56.0f}, {150.0f, 150.0f}};
const float UpgradeIconShare = 0.72f;
const Place UpgradeLevel{{0.5f, 0.5f}, {0.0f, -52.0f}, {300.0f, 50.0f}};
const Place UpgradePricePill{{0.5f, 0.0f}, {0.0f, 70.0f}, {290.0f, 110.0f}};
const Place UpgradeAdOffer{{0.5f, 1.0f}, {0.0f, 44.0f}, {300.0f, 112.0f}};
const char* const UpgradeAdCaption = "FREE";

// The timed offers slide in from the screen's edges, beside the pool and below the tracks: every
// stage's droplets run the sides of the screen only higher up (tests/content check each stage's
// tracks against the offers' places).
const Place DoubleMoneyRest{{0.0f, 0.5f}, {-230.0f, -90.0f}, {260.0f, 260.0f}};
const Place DoubleMoneyShown{{0.0f, 0.5f}, {190.0f, -90.0f}, {260.0f, 260.0f}};
const Place DualRest{{1.0f, 0.5f}, {230.0f, -90.0f}, {260.0f, 260.0f}};
const Place DualShown{{1.0f, 0.5f}, {-190.0f, -90.0f}, {260.0f, 260.0f}};
// Below the disc, no wider than the text: the droplets jumping into the pool pass close by.
const Place OfferCaption{{0.5f, 0.0f}, {0.0f, -40.0f}, {310.0f, 64.0f}};
const float OfferCaptionFontSize = 42.0f;
const char* const DoubleMoneyCaption = "Double money!";
const char* const DualSpeedCaption = "Speed x1.75!";
const char* const DualSquadCaption = "Big squad!";
const float OfferRingSeconds = 1.4f;  // a decorative ring leaves the offer this often

// The pop-ups: a panel in the middle of the screen. The dim behind it lets touches through.
struct PopupRow {
    const char* name;  // also the prefix of its buttons' object names
    float panelHeight;
    const char* mainCaption;
    const char* bonusCaption;
    const char* iconName;  // the picture under the title; empty for the one with a video
    bool hasVideo;
};
const PopupRow PopupTable[] = {
    {"missingIncomePopup", 1000.0f, "Collect", "Collect x3", "coin", false},
    {"levelCompletePopup", 1000.0f, "Collect", "Collect x3", "star", false},
    {"bonusStagePopup", 1340.0f, "No thanks", "Play!", "", true},
};
const float PopupWidth = 920.0f;
const Place PopupRibbon{{0.5f, 1.0f}, {0.0f, -100.0f}, {860.0f, 150.0f}};
const float PopupTitleFontSize = 80.0f;
const Place PopupIcon{{0.5f, 1.0f}, {0.0f, -300.0f}, {190.0f, 190.0f}};
const Place PopupVideo{{0.5f, 1.0f}, {0.0f, -470.0f}, {560.0f, 560.0f}};
const Place PopupDescription{{0.5f, 1.0f}, {0.0f, -505.0f}, {820.0f, 220.0f}};
const Place PopupVideoDescription{{0.5f, 1.0f}, {0.0f, -870.0f}, {820.0f, 200.0f}};
const float PopupDescriptionFontSize = 52.0f;
const int PopupDescriptionColumns = 24;  // characters per line of the description
const Place PopupBonusButton{{0.5f, 0.0f}, {0.0f, 270.0f}, {700.0f, 160.0f}};
const Place PopupMainButton{{0.5f, 0.0f}, {0.0f, 100.0f}, {480.0f, 120.0f}};
const glm::ivec2 PreviewTextureSize{512, 512};

// The house ad fills the screen with its portrait clip.
const Place AdBadge{{0.0f, 1.0f}, {95.0f, -85.0f}, {120.0f, 70.0f}};
const Place AdCountdown{{0.5f, 1.0f}, {0.0f, -90.0f}, {500.0f, 104.0f}};
const Place AdCountdownRing{{0.0f, 0.5f}, {56.0f, 0.0f}, {80.0f, 80.0f}};
const Place AdCloseButton{{1.0f, 1.0f}, {-95.0f, -95.0f}, {130.0f, 130.0f}};
const Place AdLearnMore{{0.5f, 0.0f}, {0.0f, 130.0f}, {720.0f, 150.0f}};
const glm::ivec2 AdTextureSize{540, 960};

// The display's slide out of the way (stage complete, options open, transition) and back.
const float HudSlideSeconds = 0.35f;
const float TopBarHiddenOffset = 420.0f;
const float BottomBarHiddenOffset = 720.0f;

// The decorative rings: they swell and fade out.
const float RingSeconds = 0.8f;
// The ripple of a tap on the scene: two rings that swell from the finger and fade quickly.
const float TapRippleSeconds = 0.45f;
const float TapRippleStartSize = 70.0f;
const float TapRippleGrowth = 2.6f;
const float RingGrowth = 0.6f;
const float RingAlpha = 0.7f;

// The scrolling water in the bar: one texture width, repeating.
const char* const WaterClipName = "WaterUILoop";
const glm::vec2 WaterClipSize{256.0f, 64.0f};
const glm::ivec2 WaterTextureSize{256, 64};

// ---------------------------------------------------------------------------------------------
// Builders

// White text that reads over the sky and the stage.
Text& OutlinedLabel(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                    float fontSize, const std::string& text = {}) {
    Text& label = Label(scene, parent, name, place, fontSize, glm::vec4(1.0f), text);
    label.outlineColor = Colors.outline;
    label.outlineWidth = std::max(3.0f, fontSize * 0.06f);
    return label;
}

// A pressable rounded button: its face is white and the button's tint gives it its colour, so
// that a button that cannot be pressed now is plainly grey.
Button& MakeButton(GameObject& object, const glm::vec4& color, float cornerRadius) {
    Image& face = Paint(object, Image::ImageShape::RoundedRect, glm::vec4(1.0f), cornerRadius);
    face.raycastTarget = true;
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    button.normalColor = color;
    button.pressedColor = color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    button.disabledColor = Colors.unusable;
    return button;
}

int TextureNamed(const std::string& name, glm::ivec2 size) {
    const int existing = RenderTexture::FindByName(name);
    return existing >= 0 ? existing : RenderTexture::Create(size.x, size.y, name);
}

float EaseOutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// ---------------------------------------------------------------------------------------------
// The heads-up display

struct HudSlide {
    RectTransform* group = nullptr;
    glm::vec2 rest{0.0f};
    float hiddenOffsetY = 0.0f;
    bool staysForComplete = false;  // the money stays in sight while the reward comes in
    bool isHidden = false;
    float shown = 1.0f;
    glm::vec2 placed{0.0f};  // where the motion last put the group
};

// The display's animator: "hideForComplete", "hide" and "transitionHide" slide the bars off the
// screen's edges, "show" brings them back.
Animator::Motion HudMotion(std::vector<HudSlide> slides) {
    struct State {
        std::vector<HudSlide> slides;
        // The triggers' ids in the animator they were looked up in.
        const Animator* idsOf = nullptr;
        Animator::ParameterId hideForComplete, hide, transitionHide, show;
        // Every slide was where it is going when the motion last ran, with no trigger set on the
        // animator since: a run would consume nothing and write the same places again.
        bool isAtRest = false;
        unsigned restEpoch = 0;
    };
    auto state = std::make_shared<State>();
    state->slides = std::move(slides);
    return [state](Animator& animator, float dt) {
        const float step = HudSlideSeconds > 0.0f ? dt / HudSlideSeconds : 1.0f;
        // A slide at its target stays there for any step but a negative one. Most frames the
        // display rests, and then only a group moved from where the motion put it needs a run.
        if (state->isAtRest && state->idsOf == &animator &&
            state->restEpoch == animator.GetTriggerEpoch() && !(step < 0.0f) &&
            std::all_of(state->slides.begin(), state->slides.end(), [](const HudSlide& slide) {
                return std::memcmp(&slide.group->anchoredPosition, &slide.placed,
                                   sizeof slide.placed) == 0;
            })) {
            return;
        }
        if (state->idsOf != &animator) {
            state->idsOf = &animator;
            state->hideForComplete = animator.TriggerId("hideForComplete");
            state->hide = animator.TriggerId("hide");
            state->transitionHide = animator.TriggerId("transitionHide");
            state->show = animator.TriggerId("show");
        }
        if (animator.ConsumeTrigger(state->hideForComplete)) {
            for (HudSlide& slide : state->slides) {
                slide.isHidden = slide.isHidden || !slide.staysForComplete;
            }
        }
        const bool hideAll = animator.ConsumeTrigger(state->hide);
        const bool hideForTransition = animator.ConsumeTrigger(state->transitionHide);
        if (hideAll || hideForTransition) {
            for (HudSlide& slide : state->slides) {
                slide.isHidden = true;
            }
        }
        if (animator.ConsumeTrigger(state->show)) {
            for (HudSlide& slide : state->slides) {
                slide.isHidden = false;
            }
        }
        bool isAtRest = true;
        for (HudSlide& slide : state->slides) {
            const float target = slide.isHidden ? 0.0f : 1.0f;
            slide.shown = slide.shown < target ? std::min(target, slide.shown + step)
                                               : std::max(target, slide.shown - step);
            const float away = 1.0f - EaseOutQuad(slide.shown);
            slide.group->anchoredPosition =
                slide.rest + glm::vec2(0.0f, slide.hiddenOffsetY * away);
            slide.placed = slide.group->anchoredPosition;
            isAtRest = isAtRest && slide.shown == target;
        }
        state->isAtRest = isAtRest;
        state->restEpoch = animator.GetTriggerEpoch();
    };
}

void BuildMoney(Scene& scene, Transform& bar, UIManager& ui) {
    GameObject& panel = Widget(scene, bar, "MoneyPanel", MoneyPanel);
    Paint(panel, Image::ImageShape::RoundedRect, Colors.panel, MoneyPanel.size.y * 0.5f);
    Icon(scene, panel.transform, "Coin", MoneyCoin, "coin", Gold);
    ui.moneyTMP = &OutlinedLabel(scene, panel.transform, "moneyTMP", MoneyText, MoneyFontSize);

    GameObject& counter = Widget(scene, bar, "doubleMoneyCounterGO", DoubleMoneyCounter);
    Paint(counter, Image::ImageShape::Circle, Colors.panel);
    GameObject& ring = Widget(scene, counter.transform, "doubleMoneyTimerCircle",
                              {{0.5f, 0.5f}, {0.0f, 0.0f}, DoubleMoneyCounter.size});
    Image& ringImage = Paint(ring, Image::ImageShape::Ring, UIManager::DoubleMoneyGold);
    ringImage.ringThickness = 0.18f;
    ringImage.fillMethod = Image::FillMethod::Radial360;
    ringImage.fillOrigin = 2;  // from the top, like a clock
    Text& times = Label(scene, counter.transform, "Label",
                        {{0.5f, 0.5f}, {0.0f, 0.0f}, DoubleMoneyCounter.size}, 54.0f,
                        UIManager::DoubleMoneyGold, "x2");
    times.outlineColor = Colors.outline;
    times.outlineWidth = 3.0f;
    counter.SetActive(false);
    ui.doubleMoneyCounterGO = &counter;
    ui.doubleMoneyTimerCircle = &ringImage;
}

void BuildWaterBar(Scene& scene, Transform& bar, UIManager& ui) {
    GameObject& waterBar = Widget(scene, bar, "waterLevelSlider", WaterBar);
    Paint(waterBar, Image::ImageShape::RoundedRect, Colors.barBack, WaterBar.size.y * 0.5f);

    GameObject& fill = scene.CreateObject("Fill", &waterBar.transform);
    fill.AddComponent<RectTransform>().Stretch(WaterBarInset);
    Image& fillImage = Paint(fill, Image::ImageShape::RoundedRect, glm::vec4(1.0f),
                             WaterBar.size.y * 0.5f - WaterBarInset);
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.textureId = TextureNamed(WaterClipName, WaterTextureSize);
    VideoPlayer& water = fill.AddComponent<VideoPlayer>();
    water.clipName = WaterClipName;
    water.targetTextureId = fillImage.textureId;
    water.SetPresentationOnly(true);  // its clip is only ever drawn, at the moment the loop picks
    fill.AddComponent<WaterUILoop>();

    // Special droplets jump high past the bar: over it (not its icon or badge) they are drawn
    // again, so the bar does not hide one from the finger about to tap it.
    GameObject& window = scene.CreateObject("RaisedDropletWindow", &waterBar.transform);
    window.AddComponent<RectTransform>().Stretch();
    Paint(window, Image::ImageShape::Rect, glm::vec4(0.0f)).letsRaisedMeshesThrough = true;

    Slider& slider = waterBar.AddComponent<Slider>();
    slider.fillImage = &fillImage;
    ui.waterLevelSlider = &slider;

    GameObject& icon = Widget(scene, waterBar.transform, "WaterIcon", WaterIcon);
    Paint(icon, Image::ImageShape::Circle, glm::vec4(1.0f));
    Icon(scene, icon.transform, "Droplet", {{0.5f, 0.5f}, {0.0f, 0.0f}, WaterIcon.size * 0.7f},
         "droplet", WaterBlue);

    // The level over the goal, as a fraction: the text's line break falls on the stroke.
    GameObject& badge = Widget(scene, waterBar.transform, "WaterLevelBadge", WaterBadge);
    Paint(badge, Image::ImageShape::Circle, Colors.card);
    Paint(Widget(scene, badge.transform, "Stroke",
                 {{0.5f, 0.5f}, {0.0f, 0.0f}, {WaterBadge.size.x * 0.5f, 5.0f}}),
          Image::ImageShape::RoundedRect, Colors.ink, 2.5f);
    ui.waterLevelTMP =
        &Label(scene, badge.transform, "waterLevelTMP",
               {{0.5f, 0.5f}, {0.0f, 0.0f}, WaterBadge.size}, WaterLevelFontSize, Colors.ink);
}

void BuildTutorial(Scene& scene, Transform& bar, UIManager& ui) {
    GameObject& hint = Widget(scene, bar, "tutorialGO", TutorialHint);
    Paint(hint, Image::ImageShape::RoundedRect, Colors.panel, TutorialHint.size.y * 0.5f);
    Icon(scene, hint.transform, "Droplet", TutorialIcon, "droplet", WaterBlue);
    OutlinedLabel(scene, hint.transform, "Text", TutorialLabel, TutorialFontSize, TutorialText);
    Animator& pulse = hint.AddComponent<Animator>();
    pulse.motion = Motions::Pulse(hint, 0.06f, 1.1f);
    hint.SetActive(false);
    ui.tutorialGO = &hint;
}

void BuildUpgradeButton(Scene& scene, Transform& bar, const UpgradeButtonRow& row) {
    const std::string prefix = row.prefix;
    GameObject& card = Widget(scene, bar, prefix + "Upgrade",
                              {{0.5f, 0.0f}, {row.x, UpgradeCardCentreY}, UpgradeCardSize});
    Paint(card, Image::ImageShape::RoundedRect, Colors.card, 44.0f);
    UpgradeButtonData& data = card.AddComponent<UpgradeButtonData>();
    SpecificUpgradeButton& seller = card.AddComponent<SpecificUpgradeButton>();
    seller.buttonTitle = row.title;
    seller.buttonSprite = row.sprite;
    seller.upgradeType = row.type;

    data.titleTMP = &Label(scene, card.transform, "titleTMP", UpgradeTitle, 42.0f, Colors.ink);
    GameObject& iconBack = Widget(scene, card.transform, "IconBack", UpgradeIconBack);
    Paint(iconBack, Image::ImageShape::Circle, row.color);
    data.upgradeImage = &Icon(scene, iconBack.transform, "upgradeImage",
                              {{0.5f, 0.5f}, {0.0f, 0.0f}, UpgradeIconBack.size * UpgradeIconShare},
                              row.sprite, glm::vec4(1.0f));
    data.levelTMP = &Label(scene, card.transform, "levelTMP", UpgradeLevel, 40.0f, Colors.ink);

    GameObject& pill = Widget(scene, card.transform, prefix + ".upgradeButton", UpgradePricePill);
    data.upgradeButton = &MakeButton(pill, Colors.buy, UpgradePricePill.size.y * 0.5f);
    data.costTMP = &OutlinedLabel(scene, pill.transform, "costTMP",
                                  {{0.5f, 0.5f}, {0.0f, 0.0f}, UpgradePricePill.size}, 56.0f);

    // The free-upgrade offer: breathes while shown, puffs and vanishes on "hide".
    GameObject& offer = Widget(scene, card.transform, prefix + ".adOffer", UpgradeAdOffer);
    GameObject& adButtonObject = Widget(scene, offer.transform, prefix + ".adUpgradeButton",
                                        {{0.5f, 0.5f}, {0.0f, 0.0f}, UpgradeAdOffer.size});
    data.adUpgradeButton =
        &MakeButton(adButtonObject, Colors.adOffer, UpgradeAdOffer.size.y * 0.5f);
    Icon(scene, adButtonObject.transform, "Play", {{0.0f, 0.5f}, {62.0f, 0.0f}, {70.0f, 70.0f}},
         "play", glm::vec4(1.0f));
    OutlinedLabel(scene, adButtonObject.transform, "Caption",
                  {{0.5f, 0.5f}, {30.0f, 0.0f}, {200.0f, 90.0f}}, 54.0f, UpgradeAdCaption);
    Animator& offerAnim = offer.AddComponent<Animator>();
    offerAnim.motion = Motions::Combine(
        {Motions::Pulse(adButtonObject, 0.07f, 0.9f), Motions::Pop(offer, "hide", 1.15f, 0.3f)});
    data.adUpgradeGO = &offer;
    data.adUpgradeAnim = &offerAnim;
    adButtonObject.SetActive(false);
    offer.SetActive(false);
}

// A round offer button: a dark disc, the countdown ring round it, its picture and a caption
// under it. It sends out a decorative ring now and then while it waits.
GameObject& BuildOfferButton(Scene& scene, Transform& hud, const std::string& name,
                             const Place& rest, Image*& ringOut) {
    GameObject& offer = Widget(scene, hud, name, rest);
    Button& button = MakeButton(offer, glm::vec4(1.0f), rest.size.x * 0.5f);
    button.targetGraphic->shape = Image::ImageShape::Circle;
    button.targetGraphic->color = Colors.panel;
    GameObject& ring =
        Widget(scene, offer.transform, "circleTimer", {{0.5f, 0.5f}, {0.0f, 0.0f}, rest.size});
    Image& ringImage = Paint(ring, Image::ImageShape::Ring, UIManager::DoubleMoneyGold);
    ringImage.ringThickness = 0.12f;
    ringImage.fillMethod = Image::FillMethod::Radial360;
    ringImage.fillOrigin = 2;
    ringOut = &ringImage;

    UiRingSpawner& spawner = offer.AddComponent<UiRingSpawner>();
    auto since = std::make_shared<float>(0.0f);
    Animator& animator = offer.AddComponent<Animator>();
    animator.motion = Motions::Combine(
        {Motions::Pulse(offer, 0.04f, 1.0f), [since, &spawner](Animator&, float dt) {
             *since += dt;
             if (*since >= OfferRingSeconds) {
                 *since -= OfferRingSeconds;
                 spawner.SpawnRing();
             }
         }});
    return offer;
}

void BuildOffers(Scene& scene, Transform& hud, UIManager& ui) {
    ui.doubleMoneyAdStart = &Widget(scene, hud, "doubleMoneyAdStart", DoubleMoneyRest).transform;
    ui.doubleMoneyAdEnd = &Widget(scene, hud, "doubleMoneyAdEnd", DoubleMoneyShown).transform;
    ui.dualAdStart = &Widget(scene, hud, "dualAdStart", DualRest).transform;
    ui.dualAdEnd = &Widget(scene, hud, "dualAdEnd", DualShown).transform;

    Image* ring = nullptr;
    GameObject& doubleMoney =
        BuildOfferButton(scene, hud, "doubleMoneyButton", DoubleMoneyRest, ring);
    DoubleMoneyScript& doubleMoneyScript = doubleMoney.AddComponent<DoubleMoneyScript>();
    doubleMoneyScript.circleTimer = ring;
    Icon(scene, doubleMoney.transform, "Coin", {{0.5f, 0.5f}, {0.0f, 30.0f}, {120.0f, 120.0f}},
         "coin", Gold);
    Label(scene, doubleMoney.transform, "Times", {{0.5f, 0.5f}, {0.0f, -62.0f}, {200.0f, 70.0f}},
          60.0f, UIManager::DoubleMoneyGold, "x2");
    OutlinedLabel(scene, doubleMoney.transform, "Caption", OfferCaption, OfferCaptionFontSize,
                  DoubleMoneyCaption);
    doubleMoney.GetComponent<Button>()->onClick.Join([] {
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->OnDoubleMoneyButtonPressed();
        }
    });
    ui.doubleMoneyButton = &doubleMoney;

    GameObject& dual = BuildOfferButton(scene, hud, "dualAdButton", DualRest, ring);
    DualAdScript& dualScript = dual.AddComponent<DualAdScript>();
    dualScript.circleTimer = ring;
    dualScript.speedString = DualSpeedCaption;
    dualScript.squadString = DualSquadCaption;
    dualScript.speedBoys =
        &Icon(scene, dual.transform, "speedBoys", {{0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}},
              "speed", glm::vec4(1.0f, 0.85f, 0.2f, 1.0f))
             .GetGameObject();
    dualScript.fatBoys = &Icon(scene, dual.transform, "fatBoys",
                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}}, "size", WaterBlue)
                              .GetGameObject();
    dualScript.bonusTMP =
        &OutlinedLabel(scene, dual.transform, "bonusTMP", OfferCaption, OfferCaptionFontSize);
    dual.GetComponent<Button>()->onClick.Join([] {
        if (UIManager::Instance != nullptr) {
            UIManager::Instance->OnDualAdButtonPressed();
        }
    });
    ui.dualAdButton = &dual;
}

UIManager& BuildHud(Scene& scene) {
    GameObject& hud = scene.CreateObject("HUD");
    hud.AddComponent<Canvas>().sortingOrder = InterfaceLayout::HudLayer;
    hud.AddComponent<RectTransform>().Stretch();
    Animator& hudAnim = hud.AddComponent<Animator>();
    UIManager& ui = hud.AddComponent<UIManager>();

    GameObject& moneyBar = Group(scene, hud.transform, "MoneyBar");
    GameObject& topBar = Group(scene, hud.transform, "TopBar");
    GameObject& bottomBar = Group(scene, hud.transform, "BottomBar");
    BuildMoney(scene, moneyBar.transform, ui);
    BuildWaterBar(scene, topBar.transform, ui);
    BuildTutorial(scene, bottomBar.transform, ui);
    for (const UpgradeButtonRow& row : UpgradeButtonTable) {
        BuildUpgradeButton(scene, bottomBar.transform, row);
    }
    BuildOffers(scene, hud.transform, ui);
    // Last, so floating amounts draw over the water bar when many come at once; they slide away
    // with the money counter.
    GameObject& amountsBar = Group(scene, hud.transform, "AmountsBar");
    GameObject& spawnPoint =
        Widget(scene, amountsBar.transform, "moneyCounterSpawnPoint", MoneyCounterSpawn);
    ui.moneyCounterSpawnPoint = &spawnPoint.transform;

    std::vector<HudSlide> slides(4);
    slides[0].group = moneyBar.GetComponent<RectTransform>();
    slides[0].hiddenOffsetY = TopBarHiddenOffset;
    slides[0].staysForComplete = true;
    slides[1].group = topBar.GetComponent<RectTransform>();
    slides[1].hiddenOffsetY = TopBarHiddenOffset;
    slides[2].group = bottomBar.GetComponent<RectTransform>();
    slides[2].hiddenOffsetY = -BottomBarHiddenOffset;
    slides[3].group = amountsBar.GetComponent<RectTransform>();
    slides[3].hiddenOffsetY = TopBarHiddenOffset;
    slides[3].staysForComplete = true;
    hudAnim.motion = HudMotion(std::move(slides));
    return ui;
}

// ---------------------------------------------------------------------------------------------
// The pop-ups

PopUpScript& BuildPopup(Scene& scene, Transform& canvas, const PopupRow& row) {
    const std::string name = row.name;
    GameObject& root = scene.CreateObject(name, &canvas);
    Backdrop(root);
    Paint(root, Image::ImageShape::Rect, Colors.dim);
    PopUpScript& popup = root.AddComponent<PopUpScript>();

    GameObject& panel = Widget(scene, root.transform, "Panel",
                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {PopupWidth, row.panelHeight}});
    // The panel takes the touches that land on it, so the game behind does not see them.
    Paint(panel, Image::ImageShape::RoundedRect, Colors.card, 60.0f).raycastTarget = true;

    GameObject& ribbon = Widget(scene, panel.transform, "Ribbon", PopupRibbon);
    Paint(ribbon, Image::ImageShape::RoundedRect, Colors.ribbon, 50.0f);
    popup.titleTMP =
        &OutlinedLabel(scene, ribbon.transform, "titleTMP",
                       {{0.5f, 0.5f}, {0.0f, 0.0f}, PopupRibbon.size}, PopupTitleFontSize);
    if (row.hasVideo) {
        GameObject& preview = Widget(scene, panel.transform, "videoPlayer", PopupVideo);
        Image& screen = Paint(preview, Image::ImageShape::RoundedRect, glm::vec4(1.0f), 36.0f);
        screen.textureId = TextureNamed(name + ".video", PreviewTextureSize);
        VideoPlayer& player = preview.AddComponent<VideoPlayer>();
        player.targetTextureId = screen.textureId;
        player.isLooping = true;
        player.playOnEnable = true;
        popup.videoPlayer = &player;
    } else {
        GameObject& iconBack = Widget(scene, panel.transform, "IconBack", PopupIcon);
        Paint(iconBack, Image::ImageShape::Circle, Colors.ribbon * glm::vec4(1, 1, 1, 0.18f));
        Icon(scene, iconBack.transform, "Icon", {{0.5f, 0.5f}, {0.0f, 0.0f}, PopupIcon.size * 0.7f},
             row.iconName, Gold);
    }
    const Place& description = row.hasVideo ? PopupVideoDescription : PopupDescription;
    popup.descriptionTMP = &Label(scene, panel.transform, "descriptionTMP", description,
                                  PopupDescriptionFontSize, Colors.ink);
    // Text widgets do not wrap: the pop-up shows the description broken into lines instead.
    popup.descriptionTMP->SetEnabled(false);
    popup.descriptionLinesTMP = &Label(scene, panel.transform, "descriptionLines", description,
                                       PopupDescriptionFontSize, Colors.ink);
    popup.descriptionColumns = PopupDescriptionColumns;

    GameObject& bonus = Widget(scene, panel.transform, name + ".bonusButton", PopupBonusButton);
    popup.bonusButton = &MakeButton(bonus, Colors.buy, PopupBonusButton.size.y * 0.5f);
    Icon(scene, bonus.transform, "Play", {{0.0f, 0.5f}, {90.0f, 0.0f}, {90.0f, 90.0f}}, "play",
         glm::vec4(1.0f));
    OutlinedLabel(scene, bonus.transform, "Caption",
                  {{0.5f, 0.5f}, {40.0f, 0.0f}, {PopupBonusButton.size.x - 200.0f, 130.0f}}, 64.0f,
                  row.bonusCaption);

    GameObject& main = Widget(scene, panel.transform, name + ".mainButton", PopupMainButton);
    popup.mainButton = &MakeButton(main, Colors.plain, PopupMainButton.size.y * 0.5f);
    // Locked until the pop-up's delay has run: with no video ready the set-up leaves the main
    // button as it finds it, so a first showing would otherwise take a press at once.
    popup.mainButton->SetInteractable(false);
    OutlinedLabel(scene, main.transform, "Caption",
                  {{0.5f, 0.5f}, {0.0f, 0.0f}, PopupMainButton.size}, 50.0f, row.mainCaption);

    root.SetActive(false);
    return popup;
}

void BuildPopups(Scene& scene, UIManager& ui) {
    GameObject& canvas = scene.CreateObject("PopupCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = InterfaceLayout::PopupLayer;
    canvas.AddComponent<RectTransform>().Stretch();
    ui.missingIncomePopup = &BuildPopup(scene, canvas.transform, PopupTable[0]);
    ui.levelCompletePopup = &BuildPopup(scene, canvas.transform, PopupTable[1]);
    ui.bonusStagePopup = &BuildPopup(scene, canvas.transform, PopupTable[2]);
}

// ---------------------------------------------------------------------------------------------
// The house ad

void BuildAdOverlay(Scene& scene) {
    GameObject& root = scene.CreateObject("AdOverlay");
    root.AddComponent<Canvas>().sortingOrder = InterfaceLayout::AdLayer;
    root.AddComponent<RectTransform>().Stretch();
    AdOverlay& overlay = root.AddComponent<AdOverlay>();

    GameObject& screen = scene.CreateObject("adScreen", &root.transform);
    Backdrop(screen);
    // Takes every touch while shown: the paused game must not be played through the ad.
    Paint(screen, Image::ImageShape::Rect, Colors.adBackdrop).raycastTarget = true;
    overlay.screenGO = &screen;

    GameObject& clip = Group(scene, screen.transform, "adClip");
    Image& clipImage = Paint(clip, Image::ImageShape::Rect, glm::vec4(1.0f));
    clipImage.textureId = TextureNamed("adClip", AdTextureSize);
    VideoPlayer& player = clip.AddComponent<VideoPlayer>();
    player.clipName = PlinkwellClips::AboutPlinkwell;
    player.targetTextureId = clipImage.textureId;
    player.isLooping = true;
    overlay.clipPlayer = &player;

    GameObject& badge = Widget(scene, screen.transform, "adBadge", AdBadge);
    Paint(badge, Image::ImageShape::RoundedRect, Colors.panel, 20.0f);
    OutlinedLabel(scene, badge.transform, "Text", {{0.5f, 0.5f}, {0.0f, 0.0f}, AdBadge.size}, 40.0f,
                  "Ad");

    GameObject& countdown = Widget(scene, screen.transform, "adCountdown", AdCountdown);
    Paint(countdown, Image::ImageShape::RoundedRect, Colors.panel, AdCountdown.size.y * 0.5f);
    GameObject& ring = Widget(scene, countdown.transform, "Ring", AdCountdownRing);
    Image& ringImage = Paint(ring, Image::ImageShape::Ring, UIManager::DoubleMoneyGold);
    ringImage.ringThickness = 0.25f;
    ringImage.fillMethod = Image::FillMethod::Radial360;
    ringImage.fillOrigin = 2;
    overlay.countdownRing = &ringImage;
    overlay.countdownTMP =
        &OutlinedLabel(scene, countdown.transform, "Text",
                       {{0.5f, 0.5f}, {40.0f, 0.0f}, {AdCountdown.size.x - 120.0f, 90.0f}}, 48.0f);

    GameObject& close = Widget(scene, screen.transform, AdService::CloseButtonName, AdCloseButton);
    overlay.closeButton =
        &MakeButton(close, glm::vec4(1.0f, 1.0f, 1.0f, 0.92f), AdCloseButton.size.x * 0.5f);
    overlay.closeButton->targetGraphic->shape = Image::ImageShape::Circle;
    Icon(scene, close.transform, "Icon", {{0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}}, "close",
         Colors.ink);
    overlay.closeCaptionTMP = &OutlinedLabel(
        scene, close.transform, "Caption", {{0.5f, 0.0f}, {0.0f, -36.0f}, {220.0f, 56.0f}}, 40.0f);
    close.SetActive(false);

    GameObject& learnMore =
        Widget(scene, screen.transform, AdService::LearnMoreButtonName, AdLearnMore);
    overlay.learnMoreButton = &MakeButton(learnMore, Colors.ribbon, AdLearnMore.size.y * 0.5f);
    OutlinedLabel(scene, learnMore.transform, "Caption",
                  {{0.5f, 0.5f}, {0.0f, 0.0f}, AdLearnMore.size}, 60.0f, "Learn more");

    screen.SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Templates and the water clip

GameObject& MakeRing(Scene& scene, const char* name, bool isRectangle) {
    GameObject& root = scene.CreateObject(name);
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = DoubleMoneyRest.size;
    Image& image =
        Paint(root, isRectangle ? Image::ImageShape::RoundedRect : Image::ImageShape::Ring,
              glm::vec4(1.0f, 1.0f, 1.0f, RingAlpha), 40.0f);
    image.ringThickness = 0.08f;
    root.AddComponent<ReturnToPoolAfter>(RingSeconds);
    Animator& animator = root.AddComponent<Animator>();
    animator.motion = [&root, &image](Animator& self, float) {
        const float t = std::clamp(self.stateTime / RingSeconds, 0.0f, 1.0f);
        root.transform.localScale = glm::vec3(1.0f + RingGrowth * EaseOutQuad(t));
        image.color.a = RingAlpha * (1.0f - t);
    };
    return root;
}

GameObject& MakeTapRipple(Scene& scene) {
    GameObject& root = scene.CreateObject(UIManager::TapRippleTemplate);
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = glm::vec2(TapRippleStartSize);
    Image& outer = Paint(root, Image::ImageShape::Ring, WaterBlue);
    outer.ringThickness = 0.2f;
    GameObject& inner = scene.CreateObject("Inner", &root.transform);
    inner.AddComponent<RectTransform>().Stretch(TapRippleStartSize * 0.22f);
    Image& innerImage = Paint(inner, Image::ImageShape::Circle, glm::vec4(1.0f));
    root.AddComponent<ReturnToPoolAfter>(TapRippleSeconds);
    Animator& animator = root.AddComponent<Animator>();
    animator.motion = [&root, &outer, &innerImage](Animator& self, float) {
        const float t = std::clamp(self.stateTime / TapRippleSeconds, 0.0f, 1.0f);
        root.transform.localScale = glm::vec3(1.0f + TapRippleGrowth * EaseOutQuad(t));
        outer.color.a = 0.9f * (1.0f - t);
        innerImage.color.a = 0.45f * (1.0f - t) * (1.0f - t);
    };
    return root;
}

// Waves along the top of a deep-blue band; one texture width holds four of them, so moving the
// pattern by a whole width (the clip's full length) brings it back where it started.
void DrawWater(VectorDrawList& canvas, float time, glm::vec2 size) {
    canvas.GradientRect(size * 0.5f, size, {0.45f, 0.82f, 1.0f, 1.0f}, {0.12f, 0.45f, 0.9f, 1.0f});
    const float spacing = size.x / 4.0f;
    const float shift = std::fmod(time * size.x, spacing);
    for (int k = -1; k <= 4; ++k) {
        const float x = static_cast<float>(k) * spacing + shift;
        canvas.Ellipse({x, size.y * 0.78f}, {spacing * 0.9f, size.y * 0.34f},
                       {0.75f, 0.93f, 1.0f, 0.75f});
        canvas.Circle({x + spacing * 0.45f, size.y * 0.32f}, size.y * 0.07f,
                      {1.0f, 1.0f, 1.0f, 0.35f});
    }
}

}  // namespace

namespace InterfaceLayout {

UIManager& Build(Scene& scene) {
    UIManager& ui = BuildHud(scene);
    BuildPopups(scene, ui);
    BuildAdOverlay(scene);
    return ui;
}

void RegisterTemplates(ObjectPool& pool) {
    pool.RegisterTemplate(UiRingSpawner::RingTemplate, [](Scene& scene) -> GameObject& {
        return MakeRing(scene, UiRingSpawner::RingTemplate, false);
    });
    pool.RegisterTemplate(UiRingSpawner::RectangleRingTemplate, [](Scene& scene) -> GameObject& {
        return MakeRing(scene, UiRingSpawner::RectangleRingTemplate, true);
    });
    pool.RegisterTemplate(UIManager::TapRippleTemplate,
                          [](Scene& scene) -> GameObject& { return MakeTapRipple(scene); });
    VideoClip water;
    water.name = WaterClipName;
    water.length = 1.0f;
    water.size = WaterClipSize;
    water.draw = DrawWater;
    VideoClipLibrary::Register(water);
}

}  // namespace InterfaceLayout
