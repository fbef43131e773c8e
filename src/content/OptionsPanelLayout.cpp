/*
 * Builds the settings panel as scene objects and wires each widget to one Options component. Build
 * makes that component first, then the panel, whose rows are laid downward from a table; each
 * switch is stored in its Options field and runs an Options operation when its value changes. The
 * look of the switches is kept apart from the widgets: the panel's animator moves knobs and
 * colours tracks from its booleans, or from the widget for looping. A second layer plays the
 * closing picture, since the panel itself is hidden at once.
 */
#include "content/OptionsPanelLayout.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MusicDropdown.h"
#include "app/Options.h"
#include "content/LayoutKit.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/UIManager.h"

namespace {

using LayoutKit::Backdrop;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Paint;
using LayoutKit::Place;
using LayoutKit::Widget;

// ---------------------------------------------------------------------------------------------
// Tuning: the 1080x1920 canvas, origin bottom left, y up. A Place pins a widget's centre to a point
// of its parent (`anchor`, 0..1) moved by `position`, in canvas units.

const glm::vec4 Dim{0.03f, 0.06f, 0.16f, 0.45f};
const glm::vec4 Card{1.0f, 0.98f, 0.93f, 1.0f};
const glm::vec4 Ink{0.13f, 0.19f, 0.35f, 1.0f};
const glm::vec4 Ribbon{0.2f, 0.52f, 0.96f, 1.0f};
const glm::vec4 Outline{0.1f, 0.2f, 0.45f, 1.0f};
const glm::vec4 RowBack{0.13f, 0.19f, 0.35f, 0.06f};
const glm::vec4 SwitchOn{0.24f, 0.76f, 0.36f, 1.0f};
const glm::vec4 SwitchOff{0.72f, 0.74f, 0.8f, 1.0f};
const glm::vec4 GearBack{0.08f, 0.14f, 0.32f, 0.9f};

// The gear sits in the top left corner, within a thumb's reach and clear of the money counter.
const Place GearButton{{0.0f, 1.0f}, {90.0f, -105.0f}, {120.0f, 120.0f}};

const Place PanelCard{{0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 1330.0f}};
const Place PanelRibbon{{0.5f, 1.0f}, {0.0f, -100.0f}, {840.0f, 150.0f}};
const char* const PanelTitle = "Settings";
// The centre is 20 units in from the corner and the radius is 65, so the button sticks out 45
// units past the card's top and right edges.
const Place CloseButton{{1.0f, 1.0f}, {-20.0f, -20.0f}, {130.0f, 130.0f}};

const float RowTop = -275.0f;  // the first row's centre below the card's top
// Rows are 130 high, so 20 units separate them. Six switches and the track row take seven places:
// the last centre is at -275 - 6 * 150 = -1175 and its lower edge at -1240, inside the 1330 high
// card. An eighth row would not fit.
const float RowStep = 150.0f;
const glm::vec2 RowSize{820.0f, 130.0f};
const Place RowIcon{{0.0f, 0.5f}, {70.0f, 0.0f}, {86.0f, 86.0f}};
// Across the 820 wide row the icon covers 27 to 113, this label 150 to 610 and the switch 630 to
// 800; widening one means moving its neighbour.
const Place RowLabel{{0.0f, 0.5f}, {380.0f, 0.0f}, {460.0f, 100.0f}};
const float RowFontSize = 48.0f;
const Place SwitchTrack{{1.0f, 0.5f}, {-105.0f, 0.0f}, {170.0f, 84.0f}};
const float KnobInset = 8.0f;
const float SwitchSeconds = 0.15f;  // a switch slides over in this time

// The switches, top to bottom; `field` names the widget ("Options.music") and the animator boolean
// shows it (none for looping, whose switch follows its widget).
struct SwitchRow {
    // Also the key that ToggleField and OperationFor compare against, so a new row needs a branch
    // in both; a name they do not know is treated as looping.
    const char* field;
    const char* label;
    const char* icon;
    const char* animatorBool;  // empty: the widget itself
    bool startsOn;             // the widget's state until saved settings are applied
};
const SwitchRow SwitchTable[] = {
    {"music", "Music", "music", "Music", true},
    {"sound", "Sound effects", "sound", "Sounds", true},
    {"vibrations", "Vibrations", "vibration", "Vibrations", false},
    {"option4", "Money pop-ups", "coin", "Option4", true},
    // Nothing in the game reads this setting yet; the label says so.
    {"option3", "Option 3 (unused)", "star", "Option3", true},
    {"loop", "Repeat track", "play", "", false},
};

const Place TrackRowLabel{{0.0f, 0.5f}, {200.0f, 0.0f}, {300.0f, 100.0f}};
// Its right edge is at 800, in line with the switches. Its left edge is at 260, inside the label's
// box, which reaches 350, so the left-aligned label text has to stay short.
const Place TrackDropdown{{1.0f, 0.5f}, {-290.0f, 0.0f}, {540.0f, 110.0f}};
const Place TrackCaption{{0.5f, 0.5f}, {-30.0f, 0.0f}, {440.0f, 100.0f}};
const Place TrackArrow{{1.0f, 0.5f}, {-50.0f, 0.0f}, {56.0f, 56.0f}};
const float TrackFontSize = 48.0f;

// Opening: the card grows from this scale to full size. Closing: a picture of the card shrinks to
// this scale and fades away (the panel itself is gone at once, so the game takes touches again).
const float OpenSeconds = 0.25f;
const float OpenFromScale = 0.8f;
const float CloseSeconds = 0.18f;
const float CloseToScale = 0.85f;

// ---------------------------------------------------------------------------------------------
// Builders

float EaseOutBack(float t) {
    const float c = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// One switch's look: the knob's side and the track's colour follow `isOn`.
struct SwitchLook {
    std::string animatorBool;
    Toggle* widget = nullptr;
    Image* track = nullptr;
    RectTransform* knob = nullptr;
    float knobTravel = 0.0f;
    float shown = 0.0f;  // 0 off, 1 on
};

// The panel's animator: the card pops open whenever the panel is shown; "init" puts every switch
// where its setting is at once; afterwards a switch slides when its setting changes.
Animator::Motion PanelMotion(RectTransform& card, std::vector<SwitchLook> looks) {
    // The lambda is not mutable and may be copied with the motion; the shared vector keeps each
    // `shown` between calls and common to all copies.
    auto state = std::make_shared<std::vector<SwitchLook>>(std::move(looks));
    return [&card, state](Animator& animator, float dt) {
        const float t = std::clamp(animator.stateTime / OpenSeconds, 0.0f, 1.0f);
        const float scale = OpenFromScale + (1.0f - OpenFromScale) * EaseOutBack(t);
        card.GetTransform().localScale = glm::vec3(scale, scale, 1.0f);

        // Read once, ahead of the loop, so that one trigger snaps every switch in the same update.
        const bool snap = animator.ConsumeTrigger("init");
        // Share of the full slide done in this update: dt = 0.03 gives 0.2, so five such updates
        // move a switch across. A zero duration becomes a full jump instead of a division by zero.
        const float step = SwitchSeconds > 0.0f ? dt / SwitchSeconds : 1.0f;
        for (SwitchLook& look : *state) {
            const bool isOn = look.animatorBool.empty()
                                  ? (look.widget != nullptr && look.widget->IsOn())
                                  : animator.GetBool(look.animatorBool);
            const float target = isOn ? 1.0f : 0.0f;
            // min and max stop the slide on the target, so it cannot run past or jitter around it.
            // A setting changed midway turns back from the current position.
            look.shown = snap ? target
                              : (look.shown < target ? std::min(target, look.shown + step)
                                                     : std::max(target, look.shown - step));
            look.track->color = SwitchOff + (SwitchOn - SwitchOff) * look.shown;
            // Anchored at the track's centre, so the knob's offset runs from minus half its travel
            // to plus half: -43 when off, +43 when on.
            look.knob->anchoredPosition = {(look.shown - 0.5f) * look.knobTravel, 0.0f};
        }
    };
}

// `y` is the row's centre relative to the card's top, negative going down. The row object carries
// the toggle; the returned look only points at its parts, which belong to the scene.
SwitchLook BuildSwitchRow(Scene& scene, Transform& card, const SwitchRow& row, float y) {
    GameObject& object = Widget(scene, card, std::string("Options.") + row.field,
                                {{0.5f, 1.0f}, {0.0f, y}, RowSize});
    // The whole row takes the tap, not only the switch.
    Image& back = Paint(object, Image::ImageShape::RoundedRect, RowBack, 30.0f);
    back.raycastTarget = true;
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.targetGraphic = &back;
    // Set before Build joins its listener, so the starting state does not run the Options
    // operation.
    toggle.isOn = row.startsOn;

    Icon(scene, object.transform, "Icon", RowIcon, row.icon, Ribbon);
    Text& label = Label(scene, object.transform, "Label", RowLabel, RowFontSize, Ink, row.label);
    label.alignment = Text::TextAlign::Left;

    GameObject& trackObject = Widget(scene, object.transform, "Switch", SwitchTrack);
    Image& track =
        Paint(trackObject, Image::ImageShape::RoundedRect, SwitchOn, SwitchTrack.size.y * 0.5f);
    const float knobSide = SwitchTrack.size.y - 2.0f * KnobInset;
    GameObject& knobObject = Widget(scene, trackObject.transform, "Knob",
                                    {{0.5f, 0.5f}, {0.0f, 0.0f}, {knobSide, knobSide}});
    Paint(knobObject, Image::ImageShape::Circle, glm::vec4(1.0f));

    SwitchLook look;
    look.animatorBool = row.animatorBool;
    look.widget = &toggle;
    look.track = &track;
    look.knob = knobObject.GetComponent<RectTransform>();
    // Distance between the knob's two resting centres: 170 - 2 * 8 - 68 = 86, which keeps the
    // inset of 8 at either end.
    look.knobTravel = SwitchTrack.size.x - 2.0f * KnobInset - knobSide;
    look.shown = 1.0f;
    return look;
}

// Returns the pointer member itself by reference, so that Build can store the toggle in it. Names
// without a branch, "loop" among them, fall through to the last line.
Toggle*& ToggleField(Options& options, const std::string& field) {
    if (field == "music") {
        return options.music;
    }
    if (field == "sound") {
        return options.sound;
    }
    if (field == "option3") {
        return options.option3;
    }
    if (field == "option4") {
        return options.option4;
    }
    if (field == "vibrations") {
        return options.vibrations;
    }
    return options.loop;
}

// Picks the operation to run on a change. The callbacks hold Options by reference, so it must
// outlive the widgets they are joined to. Keep the names in step with ToggleField, or a switch
// would be stored in one setting's field and change another.
std::function<void()> OperationFor(Options& options, const std::string& field) {
    if (field == "music") {
        return [&options] { options.MuteMusic(); };
    }
    if (field == "sound") {
        return [&options] { options.MuteSounds(); };
    }
    if (field == "option3") {
        return [&options] { options.ToggleOption3(); };
    }
    if (field == "option4") {
        return [&options] { options.ToggleOption4(); };
    }
    if (field == "vibrations") {
        return [&options] { options.DisableVibrations(); };
    }
    return [&options] { options.ToggleMusicLoop(); };
}

void BuildTrackRow(Scene& scene, Transform& card, Options& options, float y) {
    GameObject& row = Widget(scene, card, "TrackRow", {{0.5f, 1.0f}, {0.0f, y}, RowSize});
    Text& label = Label(scene, row.transform, "Label", TrackRowLabel, RowFontSize, Ink, "Track");
    label.alignment = Text::TextAlign::Left;

    GameObject& box = Widget(scene, row.transform, "MusicDropdown", TrackDropdown);
    Image& face = Paint(box, Image::ImageShape::RoundedRect, glm::vec4(1.0f), 30.0f);
    face.raycastTarget = true;
    Dropdown& dropdown = box.AddComponent<Dropdown>();
    dropdown.targetGraphic = &face;
    dropdown.normalColor = Ribbon;
    dropdown.pressedColor = Ribbon * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    dropdown.itemNamePrefix = "MusicDropdown.option";
    Text& caption =
        Label(scene, box.transform, "Caption", TrackCaption, TrackFontSize, glm::vec4(1.0f), "");
    caption.alignment = Text::TextAlign::Left;
    caption.outlineColor = Outline;
    caption.outlineWidth = 3.0f;
    dropdown.captionText = &caption;
    Icon(scene, box.transform, "Icon", TrackArrow, "down", glm::vec4(1.0f));
    MusicDropdown& list = box.AddComponent<MusicDropdown>();
    list.optionsObject = &options;
}

// The closing picture: the dim, the card and its title, shown when the panel goes and faded out.
void BuildClosingEcho(Scene& scene, Transform& parent, GameObject& panel) {
    GameObject& layer = scene.CreateObject("OptionsClosing", &parent);
    layer.AddComponent<Canvas>().sortingOrder = OptionsPanelLayout::PanelLayer;
    layer.AddComponent<RectTransform>().Stretch();
    // Only this child is switched on and off. The layer above it stays active, so its animator can
    // keep watching the panel while nothing is drawn.
    GameObject& echo = scene.CreateObject("Echo", &layer.transform);
    Backdrop(echo);
    // The original colours are kept beside the images, so each update fades from them; scaling the
    // current alpha again and again would compound.
    std::vector<std::pair<Image*, glm::vec4>> images;
    images.emplace_back(&Paint(echo, Image::ImageShape::Rect, Dim), Dim);
    GameObject& card = Widget(scene, echo.transform, "Card", PanelCard);
    images.emplace_back(&Paint(card, Image::ImageShape::RoundedRect, Card, 60.0f), Card);
    GameObject& ribbon = Widget(scene, card.transform, "Ribbon", PanelRibbon);
    images.emplace_back(&Paint(ribbon, Image::ImageShape::RoundedRect, Ribbon, 50.0f), Ribbon);
    Text& title =
        Label(scene, ribbon.transform, "Title", {{0.5f, 0.5f}, {0.0f, 0.0f}, PanelRibbon.size},
              80.0f, glm::vec4(1.0f), PanelTitle);
    echo.SetActive(false);

    struct State {
        bool wasOpen = false;
        float left = 0.0f;
    };
    auto state = std::make_shared<State>();
    Animator& animator = layer.AddComponent<Animator>();
    animator.motion = [state, &panel, &echo, &card, &title, images](Animator&, float dt) {
        const bool isOpen = panel.IsActiveSelf();
        // True for one update only, the first after the panel was hidden; it starts the countdown,
        // which runs on in this same call.
        if (state->wasOpen && !isOpen) {
            state->left = CloseSeconds;
            echo.SetActive(true);
        }
        state->wasOpen = isOpen;
        if (state->left <= 0.0f) {
            return;
        }
        // Reopening during the fade drops the time to zero, which makes `shown` 0 below and hides
        // the echo in this call, so the picture does not overlap the real panel.
        state->left = isOpen ? 0.0f : state->left - dt;
        // Falls from 1 to 0: with 0.09 seconds left it is 0.5, the dim's alpha is 0.225 and the
        // card's scale 0.925.
        const float shown = std::clamp(state->left / CloseSeconds, 0.0f, 1.0f);
        for (const auto& [image, color] : images) {
            image->color = {color.r, color.g, color.b, color.a * shown};
        }
        title.color.a = shown;
        const float scale = CloseToScale + (1.0f - CloseToScale) * shown;
        card.transform.localScale = glm::vec3(scale, scale, 1.0f);
        if (shown <= 0.0f) {
            echo.SetActive(false);
        }
    };
}

}  // namespace

namespace OptionsPanelLayout {

Options& Build(Scene& scene, UIManager& hud) {
    GameObject& root = scene.CreateObject("Options");
    // The component sits on the root, outside the canvas that is hidden, so hiding the panel
    // leaves it active.
    Options& options = root.AddComponent<Options>();

    GameObject& panel = scene.CreateObject("optionsCanvas", &root.transform);
    panel.AddComponent<Canvas>().sortingOrder = PanelLayer;
    Backdrop(panel);
    // The dim takes every touch, so the game behind is not played through the open panel.
    Paint(panel, Image::ImageShape::Rect, Dim).raycastTarget = true;
    Animator& animator = panel.AddComponent<Animator>();
    options.optionsCanvas = &panel;

    GameObject& card = Widget(scene, panel.transform, "OptionsPanel", PanelCard);
    Paint(card, Image::ImageShape::RoundedRect, Card, 60.0f).raycastTarget = true;
    GameObject& ribbon = Widget(scene, card.transform, "OptionsRibbon", PanelRibbon);
    Paint(ribbon, Image::ImageShape::RoundedRect, Ribbon, 50.0f);
    Text& title =
        Label(scene, ribbon.transform, "OptionsTitle",
              {{0.5f, 0.5f}, {0.0f, 0.0f}, PanelRibbon.size}, 80.0f, glm::vec4(1.0f), PanelTitle);
    title.outlineColor = Outline;
    title.outlineWidth = 5.0f;

    std::vector<SwitchLook> looks;
    float y = RowTop;
    for (const SwitchRow& row : SwitchTable) {
        if (std::string(row.field) == "loop") {
            // The track list sits just above its repeat switch.
            BuildTrackRow(scene, card.transform, options, y);
            // The track row uses up a place, so the repeat switch moves down one: track at -1025,
            // repeat at -1175.
            y -= RowStep;
        }
        looks.push_back(BuildSwitchRow(scene, card.transform, row, y));
        Toggle& toggle = *looks.back().widget;
        ToggleField(options, row.field) = &toggle;
        toggle.onValueChanged.Join(
            [operation = OperationFor(options, row.field)](bool) { operation(); });
        y -= RowStep;
    }
    animator.motion = PanelMotion(*card.GetComponent<RectTransform>(), std::move(looks));

    GameObject& close = Widget(scene, card.transform, "Options.close", CloseButton);
    Image& closeFace = Paint(close, Image::ImageShape::Circle, glm::vec4(1.0f));
    closeFace.raycastTarget = true;
    Button& closeButton = close.AddComponent<Button>();
    closeButton.targetGraphic = &closeFace;
    closeButton.normalColor = Ribbon;
    closeButton.pressedColor = Ribbon * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    Icon(scene, close.transform, "Icon", {{0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f}}, "close",
         glm::vec4(1.0f));
    closeButton.onClick.Join([&options] { options.CloseOptions(); });
    panel.SetActive(false);
    BuildClosingEcho(scene, root.transform, panel);

    // The gear rides on the display's top bar, so it slides away with it while a panel is open.
    Transform* bar = &hud.GetGameObject().transform;
    // Falls back to the display's own transform when it has no child named "TopBar"; with several,
    // the last one wins.
    for (Transform* child : hud.GetGameObject().transform.GetChildren()) {
        if (child->GetGameObject().name == "TopBar") {
            bar = child;
        }
    }
    GameObject& gear = Widget(scene, *bar, "optionsButton", GearButton);
    Image& gearFace = Paint(gear, Image::ImageShape::Circle, glm::vec4(1.0f));
    gearFace.raycastTarget = true;
    Button& gearButton = gear.AddComponent<Button>();
    gearButton.targetGraphic = &gearFace;
    gearButton.normalColor = GearBack;
    gearButton.pressedColor = GearBack * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    Icon(scene, gear.transform, "Icon", {{0.5f, 0.5f}, {0.0f, 0.0f}, {86.0f, 86.0f}}, "gear",
         glm::vec4(1.0f));
    gearButton.onClick.Join([&options] { options.EnableOptions(); });
    return options;
}

}  // namespace OptionsPanelLayout
