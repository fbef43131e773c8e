#include "content/WorldMapLayout.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/WorldMenu.h"
#include "app/WorldStageScript.h"
#include "content/LayoutKit.h"
#include "content/StagePictures.h"
#include "gameplay/GameplayManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollDrag.h"
#include "platform/ui/Text.h"

namespace {

using LayoutKit::Backdrop;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Paint;
using LayoutKit::Place;
using LayoutKit::Widget;

// ---------------------------------------------------------------------------------------------
// Tuning: the 1080x1920 canvas, origin bottom left, y up.

const glm::vec4 MapGround{0.2f, 0.47f, 0.42f, 1.0f};  // the map's green-teal ground
const glm::vec4 HeaderBand{0.08f, 0.14f, 0.32f, 1.0f};
const glm::vec4 Card{1.0f, 0.98f, 0.93f, 1.0f};
const glm::vec4 Ink{0.13f, 0.19f, 0.35f, 1.0f};
const glm::vec4 Outline{0.1f, 0.2f, 0.45f, 1.0f};
const glm::vec4 Gold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 PathDot{1.0f, 0.96f, 0.82f, 0.9f};
const glm::vec4 LockShade{0.05f, 0.08f, 0.18f, 0.55f};
const glm::vec4 NumberBadge{0.2f, 0.52f, 0.96f, 1.0f};
const glm::vec4 CloseRed{0.95f, 0.36f, 0.36f, 1.0f};
const glm::vec4 MapButtonColor{0.22f, 0.66f, 0.52f, 1.0f};

// The slots climb the map from the bottom, zigzagging left and right. The scroll puts the
// current stage's slot at SlotBaseY; each stage is WorldMenu::StageSpacing further up.
const float SlotBaseY = 640.0f;
const float SlotOffsetX = 200.0f;
const glm::vec2 SlotSize{400.0f, 250.0f};
const Place SlotPicture{{0.5f, 1.0f}, {0.0f, -102.0f}, {376.0f, 180.0f}};
const float PictureCorner = 22.0f;
const Place SlotName{{0.5f, 0.0f}, {0.0f, 34.0f}, {380.0f, 50.0f}};
const float SlotNameFontSize = 36.0f;
const Place SlotNumber{{0.0f, 1.0f}, {6.0f, -6.0f}, {84.0f, 84.0f}};
const float SlotNumberFontSize = 42.0f;
const float ActiveFrameMargin = 14.0f;
const glm::vec2 ActiveDropletSize{110.0f, 110.0f};
const float ActiveDropletGap = 80.0f;  // from the card's outer edge to the droplet's centre
const glm::vec2 LockIconSize{110.0f, 110.0f};
// The dotted path leaves a card's inner side and curves up into the bottom of the next one.
const int PathDots = 7;
const float PathDotSize = 22.0f;

const Place Header{{0.5f, 1.0f}, {0.0f, -110.0f}, {1080.0f, 220.0f}};
const Place HeaderTitle{{0.5f, 0.5f}, {0.0f, -10.0f}, {700.0f, 120.0f}};
const float HeaderTitleFontSize = 84.0f;
const char* const HeaderCaption = "World Map";
const Place CloseButton{{1.0f, 0.5f}, {-95.0f, -10.0f}, {130.0f, 130.0f}};

// The map button on the display: bottom right, above the upgrade cards.
const Place MapButton{{1.0f, 0.0f}, {-110.0f, 560.0f}, {150.0f, 150.0f}};
const float MapIconShare = 0.62f;
const Place MapButtonCaptionPlace{{0.5f, 0.0f}, {0.0f, 4.0f}, {200.0f, 56.0f}};
const float MapButtonCaptionFontSize = 40.0f;
const char* const MapButtonCaption = "Map";

// Opening slides the map up from below the screen; closing drops a curtain of the map's ground
// down out of sight.
const float OpenSeconds = 0.3f;
const float CloseSeconds = 0.25f;
const float SlideDistance = 1920.0f;

// ---------------------------------------------------------------------------------------------
// Builders

Button& MakeButton(GameObject& object, const glm::vec4& color, Image::ImageShape shape) {
    Image& face = Paint(object, shape, glm::vec4(1.0f),
                        object.GetComponent<RectTransform>()->sizeDelta.y * 0.5f);
    face.raycastTarget = true;
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    button.normalColor = color;
    button.pressedColor = color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    return button;
}

void BindToggle(Button& button) {
    button.onClick.Join([] {
        if (WorldMenu::Instance != nullptr) {
            WorldMenu::Instance->ToggleWorldMenu();
        }
    });
}

glm::vec2 SlotCentre(int i) {
    const float x = i % 2 == 0 ? -SlotOffsetX : SlotOffsetX;
    return {x, SlotBaseY + static_cast<float>(i) * WorldMenu::StageSpacing};
}

WorldStageScript& BuildSlot(Scene& scene, Transform& content, int i) {
    const glm::vec2 centre = SlotCentre(i);
    GameObject& slot =
        Widget(scene, content, "Slot" + std::to_string(i), {{0.5f, 0.0f}, centre, SlotSize});
    WorldStageScript& script = slot.AddComponent<WorldStageScript>();

    // The current stage's gold frame and droplet sit behind and beside the card.
    GameObject& active = Widget(scene, slot.transform, "activeStageGO",
                                {{0.5f, 0.5f}, {0.0f, 0.0f}, SlotSize + 2.0f * ActiveFrameMargin});
    Paint(active, Image::ImageShape::RoundedRect, Gold, 34.0f);
    const float outward = centre.x < 0.0f ? -1.0f : 1.0f;
    Image& droplet = Paint(Widget(scene, active.transform, "Droplet",
                                  {{0.5f, 0.5f},
                                   {outward * (SlotSize.x * 0.5f + ActiveDropletGap), 10.0f},
                                   ActiveDropletSize}),
                           Image::ImageShape::Icon, {0.3f, 0.68f, 1.0f, 1.0f});
    droplet.iconName = "droplet";
    script.activeStageGO = &active;

    GameObject& card =
        Widget(scene, slot.transform, "Card", {{0.5f, 0.5f}, {0.0f, 0.0f}, SlotSize});
    Paint(card, Image::ImageShape::RoundedRect, Card, 28.0f);

    GameObject& picture = Widget(scene, slot.transform, "stageImage", SlotPicture);
    script.stageImage =
        &Paint(picture, Image::ImageShape::RoundedRect, glm::vec4(1.0f), PictureCorner);

    GameObject& locked = Widget(scene, slot.transform, "lockedStageGO", SlotPicture);
    Paint(locked, Image::ImageShape::RoundedRect, LockShade, PictureCorner);
    Image& lock =
        Paint(Widget(scene, locked.transform, "Lock", {{0.5f, 0.5f}, {0.0f, 0.0f}, LockIconSize}),
              Image::ImageShape::Icon, Gold);
    lock.iconName = "lock";
    script.lockedStageGO = &locked;

    script.stageNameTMP =
        &Label(scene, slot.transform, "StageName", SlotName, SlotNameFontSize, Ink, {});

    GameObject& number = Widget(scene, slot.transform, "StageNumber", SlotNumber);
    Paint(number, Image::ImageShape::Circle, NumberBadge);
    Text& digits =
        Label(scene, number.transform, "Number", {{0.5f, 0.5f}, {0.0f, 0.0f}, SlotNumber.size},
              SlotNumberFontSize, glm::vec4(1.0f), std::to_string(i + 1));
    digits.outlineColor = Outline;
    digits.outlineWidth = 3.0f;

    active.SetActive(false);
    locked.SetActive(false);
    return script;
}

// The dots of the path from slot i to slot i + 1: a quadratic curve from the middle of the card's
// inner side, round the corner, into the middle of the next card's bottom edge.
GameObject& BuildConnector(Scene& scene, Transform& content, int i) {
    const glm::vec2 from = SlotCentre(i);
    const glm::vec2 to = SlotCentre(i + 1);
    const float toward = to.x > from.x ? 1.0f : -1.0f;
    const glm::vec2 start{from.x + toward * SlotSize.x * 0.5f, from.y};
    const glm::vec2 bend{to.x, from.y};
    const glm::vec2 end{to.x, to.y - SlotSize.y * 0.5f};
    GameObject& connector = scene.CreateObject("Connector" + std::to_string(i), &content);
    connector.AddComponent<RectTransform>().Stretch();
    for (int d = 0; d < PathDots; ++d) {
        const float t = (static_cast<float>(d) + 0.5f) / static_cast<float>(PathDots);
        const glm::vec2 p =
            (1.0f - t) * (1.0f - t) * start + 2.0f * (1.0f - t) * t * bend + t * t * end;
        Paint(Widget(scene, connector.transform, "Dot" + std::to_string(d),
                     {{0.5f, 0.0f}, p, glm::vec2(PathDotSize)}),
              Image::ImageShape::Circle, PathDot);
    }
    return connector;
}

float EaseOutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Watches the map's visibility: when it opens, the panel slides up (and the stage pictures are
// asked for the first time); when it closes, the curtain drops away. The drag limits follow the
// slots that are shown.
Animator::Motion MapMotion(WorldMenu& menu, RectTransform& panel, RectTransform& curtain,
                           ScrollDrag& drag) {
    struct State {
        bool wasOpen = false;
        float opening = 1.0f;  // 0..1 progress of each slide
        float closing = 1.0f;
    };
    auto state = std::make_shared<State>();
    WorldMenu* shownMenu = &menu;
    RectTransform* shownPanel = &panel;
    RectTransform* shownCurtain = &curtain;
    ScrollDrag* shownDrag = &drag;
    return [state, shownMenu, shownPanel, shownCurtain, shownDrag](Animator&, float dt) {
        const bool isOpen = shownMenu->IsOpen();
        if (isOpen && !state->wasOpen) {
            state->opening = 0.0f;
            state->closing = 1.0f;  // a curtain still falling would cover the map
            int shownSlots = 0;
            for (const WorldStageScript* slot : shownMenu->worldStages) {
                shownSlots += slot != nullptr && slot->GetGameObject().IsActiveSelf() ? 1 : 0;
            }
            shownDrag->minY =
                -WorldMenu::StageSpacing * static_cast<float>(std::max(shownSlots - 1, 0));
            shownDrag->maxY = 0.0f;
            if (GameplayManager::Instance != nullptr) {
                StagePictures::Request(GameplayManager::Instance->stages);
            }
        } else if (!isOpen && state->wasOpen) {
            state->closing = 0.0f;
        }
        state->wasOpen = isOpen;
        state->opening = std::min(1.0f, state->opening + dt / OpenSeconds);
        state->closing = std::min(1.0f, state->closing + dt / CloseSeconds);
        shownPanel->anchoredPosition.y = -SlideDistance * (1.0f - EaseOutQuad(state->opening));
        shownCurtain->GetGameObject().SetActive(state->closing < 1.0f);
        shownCurtain->anchoredPosition.y = -SlideDistance * state->closing * state->closing;
    };
}

}  // namespace

namespace WorldMapLayout {

WorldMenu& Build(Scene& scene, int slotCount) {
    GameObject& root = scene.CreateObject("WorldMenu");
    root.AddComponent<Canvas>().sortingOrder = MapLayer;
    root.AddComponent<RectTransform>().Stretch();
    WorldMenu& menu = root.AddComponent<WorldMenu>();
    Animator& animator = root.AddComponent<Animator>();

    GameObject& map = scene.CreateObject("WorldMap", &root.transform);
    RectTransform& panel = Backdrop(map);
    // The ground takes every touch on the map, so the game behind sees none, and drags scroll it.
    Paint(map, Image::ImageShape::Rect, MapGround).raycastTarget = true;
    ScrollDrag& drag = map.AddComponent<ScrollDrag>();
    // The slots scroll far beyond the screen's edges; while the panel slides they stay on it.
    map.AddComponent<RectMask>();
    menu.worldObject = &map;

    GameObject& content = scene.CreateObject("Content", &map.transform);
    RectTransform& scroll = content.AddComponent<RectTransform>();
    scroll.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    scroll.pivot = {0.5f, 0.0f};
    scroll.sizeDelta = {RectTransform::kCanvasWidth,
                        SlotBaseY * 2.0f + WorldMenu::StageSpacing * static_cast<float>(slotCount)};
    menu.scrollTransform = &scroll;
    drag.content = &scroll;

    // The path first, so the cards cover its ends.
    for (int i = 0; i + 1 < slotCount; ++i) {
        menu.stageConnections.push_back(&BuildConnector(scene, content.transform, i));
    }
    for (int i = 0; i < slotCount; ++i) {
        menu.worldStages.push_back(&BuildSlot(scene, content.transform, i));
    }

    GameObject& header = Widget(scene, map.transform, "Header", Header);
    // The band runs along the whole top edge, however wide the screen; the close button keeps to
    // its right end.
    RectTransform& band = *header.GetComponent<RectTransform>();
    band.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    band.sizeDelta.x = 0.0f;
    Paint(header, Image::ImageShape::Rect, HeaderBand).raycastTarget = true;
    Text& title = Label(scene, header.transform, "Title", HeaderTitle, HeaderTitleFontSize,
                        glm::vec4(1.0f), HeaderCaption);
    title.outlineColor = Outline;
    title.outlineWidth = 5.0f;
    GameObject& close = Widget(scene, header.transform, "worldMapCloseButton", CloseButton);
    BindToggle(MakeButton(close, CloseRed, Image::ImageShape::Circle));
    Image& cross = Paint(Widget(scene, close.transform, "Icon",
                                {{0.5f, 0.5f}, {0.0f, 0.0f}, CloseButton.size * 0.55f}),
                         Image::ImageShape::Icon, glm::vec4(1.0f));
    cross.iconName = "close";

    GameObject& curtain = scene.CreateObject("Curtain", &root.transform);
    RectTransform& curtainRect = Backdrop(curtain);
    Paint(curtain, Image::ImageShape::Rect, MapGround);
    curtain.SetActive(false);

    animator.motion = MapMotion(menu, panel, curtainRect, drag);
    map.SetActive(false);

    // The map button rides with the display's bottom bar, so it slides away with it.
    GameObject* hud = scene.Find("HUD");
    Transform* bar = hud != nullptr ? &hud->transform : nullptr;
    if (hud != nullptr) {
        for (Transform* child : hud->transform.GetChildren()) {
            if (child->GetGameObject().name == "BottomBar") {
                bar = child;
            }
        }
    }
    if (bar != nullptr) {
        GameObject& button = Widget(scene, *bar, "worldMapButton", MapButton);
        BindToggle(MakeButton(button, MapButtonColor, Image::ImageShape::Circle));
        Image& icon = Paint(Widget(scene, button.transform, "Icon",
                                   {{0.5f, 0.5f}, {0.0f, 8.0f}, MapButton.size * MapIconShare}),
                            Image::ImageShape::Icon, glm::vec4(1.0f));
        icon.iconName = "map";
        Text& caption = Label(scene, button.transform, "Caption", MapButtonCaptionPlace,
                              MapButtonCaptionFontSize, glm::vec4(1.0f), MapButtonCaption);
        caption.outlineColor = Outline;
        caption.outlineWidth = 3.0f;
    }
    return menu;
}

}  // namespace WorldMapLayout
