/*
 * Builds the rating dialog as a tree of interface objects and wires its parts into the
 * ReviewDialog component that it returns. The root holds the canvas and that component, and a
 * single layer under it holds everything visible, so the layer can be switched off while the root
 * stays active. The dialog is returned hidden and with its buttons off, so showing it and enabling
 * them are both left to later code.
 */
#include "content/ReviewDialogLayout.h"

#include <string>

#include "content/LayoutKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ReviewDialog.h"

namespace {

using LayoutKit::Backdrop;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Paint;
using LayoutKit::Place;
using LayoutKit::Widget;

// ---------------------------------------------------------------------------------------------
// Tuning: the 1080x1920 canvas, origin bottom left, y up. The colours are the pop-ups'.

const glm::vec4 Card{1.0f, 0.98f, 0.93f, 1.0f};
const glm::vec4 Ink{0.13f, 0.19f, 0.35f, 1.0f};
const glm::vec4 Outline{0.1f, 0.2f, 0.45f, 1.0f};
const glm::vec4 Ribbon{0.2f, 0.52f, 0.96f, 1.0f};
const glm::vec4 Plain{0.36f, 0.48f, 0.86f, 1.0f};
const glm::vec4 Dim{0.03f, 0.06f, 0.16f, 0.55f};
const glm::vec4 StarIdle{0.8f, 0.83f, 0.9f, 1.0f};
const glm::vec4 StarChosen{1.0f, 0.8f, 0.2f, 1.0f};

const glm::vec2 CardSize{920.0f, 780.0f};
const float CardCorner = 60.0f;
// The anchor is the middle of the card's top edge, so a negative y moves down into the card. The
// ribbon's 860 units leave 60 of the card's 920 free across.
const Place TitleRibbon{{0.5f, 1.0f}, {0.0f, -100.0f}, {860.0f, 150.0f}};
const float TitleFontSize = 68.0f;
const Place MessageLine{{0.5f, 1.0f}, {0.0f, -270.0f}, {820.0f, 90.0f}};
const float MessageFontSize = 50.0f;
// The five stars in a row across the middle of the card.
const float StarRowY = 350.0f;  // from the card's bottom
// Must stay above the star's width of 140, or neighbouring stars would overlap; 160 leaves a gap
// of 20.
const float StarSpacing = 160.0f;
const glm::vec2 StarSize{140.0f, 140.0f};
const Place NotNowButton{{0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 120.0f}};
const float NotNowFontSize = 50.0f;

// ---------------------------------------------------------------------------------------------
// Builders

Text& OutlinedLabel(Scene& scene, Transform& parent, const std::string& name, const Place& place,
                    float fontSize, const std::string& text) {
    Text& label = Label(scene, parent, name, place, fontSize, glm::vec4(1.0f), text);
    label.outlineColor = Outline;
    // In proportion to the type, so large and small labels look equally bold: 4.08 units for the
    // title at 68, 3 for the caption at 50.
    label.outlineWidth = fontSize * 0.06f;
    return label;
}

// A white face tinted by the button. The buttons take presses only once the card is fully in
// (ReviewDialog); that short guard is not shown, so they keep their colour meanwhile.
Button& MakeButton(GameObject& object, Image& face, const glm::vec4& color) {
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    button.normalColor = color;
    // Only the colour is darkened. The last factor is 1, so a pressed button keeps its opacity.
    button.pressedColor = color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    button.disabledColor = color;
    button.SetInteractable(false);
    return button;
}

}  // namespace

namespace ReviewDialogLayout {

ReviewDialog& Build(Scene& scene) {
    GameObject& root = scene.CreateObject("ReviewDialog");
    root.AddComponent<Canvas>().sortingOrder = ReviewLayer;
    root.AddComponent<RectTransform>().Stretch();
    ReviewDialog& dialog = root.AddComponent<ReviewDialog>();

    GameObject& layer = scene.CreateObject("reviewDialog", &root.transform);
    Backdrop(layer);
    // Takes every touch while shown: the paused game is not played through the dialog.
    dialog.dimImage = &Paint(layer, Image::ImageShape::Rect, Dim, 0.0f, true);
    // The dialog is handed the layer rather than the root, since the component sits on the root
    // and would be switched off together with it.
    dialog.dialogGO = &layer;

    GameObject& card =
        Widget(scene, layer.transform, "Card", {{0.5f, 0.5f}, {0.0f, 0.0f}, CardSize});
    Paint(card, Image::ImageShape::RoundedRect, Card, CardCorner, true);
    dialog.cardGO = &card;

    GameObject& ribbon = Widget(scene, card.transform, "Ribbon", TitleRibbon);
    Paint(ribbon, Image::ImageShape::RoundedRect, Ribbon, 50.0f);
    OutlinedLabel(scene, ribbon.transform, "titleTMP",
                  {{0.5f, 0.5f}, {0.0f, 0.0f}, TitleRibbon.size}, TitleFontSize, Title);
    Label(scene, card.transform, "messageTMP", MessageLine, MessageFontSize, Ink, Message);

    for (int i = 0; i < ReviewDialog::StarCount; ++i) {
        // Subtracting 2 centres a row of five: x runs -320, -160, 0, 160, 320. Another StarCount
        // needs another middle here.
        const float x = (static_cast<float>(i) - 2.0f) * StarSpacing;
        GameObject& star = Widget(scene, card.transform,
                                  ReviewPrompt::StarButtonNamePrefix + std::to_string(i + 1),
                                  {{0.5f, 0.0f}, {x, StarRowY}, StarSize});
        Image& face = Paint(star, Image::ImageShape::Icon, glm::vec4(1.0f), 0.0f, true);
        face.iconName = "star";
        // Slots count from 0 while the object names count from 1, so slot 0 holds the star whose
        // name ends in 1.
        dialog.starButtons[static_cast<std::size_t>(i)] = &MakeButton(star, face, StarIdle);
    }
    dialog.starColor = StarIdle;
    dialog.chosenColor = StarChosen;

    GameObject& notNow =
        Widget(scene, card.transform, ReviewPrompt::NotNowButtonName, NotNowButton);
    // A corner radius of half the height, 60 of 120, rounds the ends into full half circles.
    Image& notNowFace = Paint(notNow, Image::ImageShape::RoundedRect, glm::vec4(1.0f),
                              NotNowButton.size.y * 0.5f, true);
    dialog.notNowButton = &MakeButton(notNow, notNowFace, Plain);
    OutlinedLabel(scene, notNow.transform, "Caption",
                  {{0.5f, 0.5f}, {0.0f, 0.0f}, NotNowButton.size}, NotNowFontSize, NotNowCaption);

    layer.SetActive(false);
    return dialog;
}

}  // namespace ReviewDialogLayout
