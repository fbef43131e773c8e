/*
 * Checks what UiSystem hands to the painter and what it reports to a caller that drives the
 * interface by widget name. The tests build a scene, collect UiDrawItems from it and compare their
 * order, rectangles, tints and clips; the mask test also runs the items through UiPainter to see
 * which shapes remain. Several tests probe the same widgets with touches as well, because drawing
 * and hit testing must agree on where a widget is. Draw items point at live components, so they
 * are read while the scene still holds them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/UiPainter.h"
#include "platform/render/VectorDrawList.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

class UiDrawList : public UiTestScene {
protected:
    // Reduces the draw list to object names in drawing order, back to front, so a test can compare
    // the whole order at once.
    std::vector<std::string> DrawnNames() {
        std::vector<UiDrawItem> items;
        ui.CollectDrawList(scene, items);
        std::vector<std::string> names;
        for (const UiDrawItem& item : items) {
            // An item carries either an image or a text, and kind tells which pointer to read.
            // Both branches are cast to the base class because the conditional needs one common
            // type.
            const Component* c = item.kind == UiDrawItem::Kind::Image
                                     ? static_cast<const Component*>(item.image)
                                     : static_cast<const Component*>(item.text);
            names.push_back(c->GetGameObject().name);
        }
        return names;
    }
};

// The canvas with sorting order 10 is made first and still comes last. Within a canvas a parent is
// drawn before its children, and a subtree is finished before the next sibling starts, so
// PanelChild precedes Sibling.
TEST_F(UiDrawList, CanvasOrderThenDepthFirstHierarchy) {
    scene.BeginBatch();
    GameObject& top = MakeCanvas("Top", 10);
    GameObject& hud = MakeCanvas("Hud", 0);
    MakeBox("Popup", top, 0, 0, 10, 10);
    GameObject& panel = MakeBox("Panel", hud, 0, 0, 100, 100);
    MakeBox("PanelChild", panel, 0, 0, 10, 10);
    GameObject& hiddenChild = MakeBox("HiddenChild", panel, 0, 0, 10, 10);
    MakeBox("Sibling", hud, 0, 0, 10, 10);
    GameObject& label = scene.CreateObject("Label", &hud.transform);
    Place(label, 0, 0, 10, 10);
    label.AddComponent<Text>().text = "1<br>2";
    scene.EndBatch();
    // An inactive object must drop out of the list even though its parent is shown.
    hiddenChild.SetActive(false);

    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"Panel", "PanelChild", "Sibling", "Label", "Popup"}));
}

// Runs at half the reference size, so a rectangle left in canvas units would not match: 100, 100,
// 200, 100 must arrive as 50, 50, 100, 50 pixels.
TEST_F(UiDrawList, ItemsCarryTheHitTestedRectScaleAndButtonTint) {
    Screen::width = 540;
    Screen::height = 960;
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Buy", canvas, 100, 100, 200, 100);
    button.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    button.pressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    GameObject& pulse = MakeBox("Pulse", canvas, 400, 400, 100, 100);
    pulse.transform.localScale = {1.5f, 1.5f, 1.0f};
    scene.EndBatch();

    // Collects a fresh list on each call, since the tint depends on the button's state at that
    // moment. It reads item.image without checking kind, which holds because this scene has no
    // Text.
    auto itemOf = [this](const std::string& name) {
        std::vector<UiDrawItem> items;
        ui.CollectDrawList(scene, items);
        for (const UiDrawItem& item : items) {
            if (item.image->GetGameObject().name == name) {
                return item;
            }
        }
        ADD_FAILURE() << name << " not drawn";
        return UiDrawItem{};
    };
    const UiDrawItem idle = itemOf("Buy");
    EXPECT_EQ(idle.screenRect,
              button.GetGameObject().GetComponent<RectTransform>()->GetScreenRect());
    EXPECT_EQ(idle.screenRect, (Rect{50, 50, 100, 50}));
    EXPECT_FLOAT_EQ(idle.screenScale, 0.5f);
    EXPECT_EQ(idle.tint, glm::vec4(1.0f));

    // Pixels, not canvas units: the button covers 50 to 150 across and 50 to 100 up.
    Press({60, 60});
    EXPECT_EQ(itemOf("Buy").tint, button.pressedColor);
    Release();
    button.SetInteractable(false);
    EXPECT_EQ(itemOf("Buy").tint, button.disabledColor);

    // A scaled widget is drawn (and hit) scaled about its pivot, the bottom-left corner here.
    const UiDrawItem scaled = itemOf("Pulse");
    // The corner is at 400 * 0.5 = 200 and the side is 100 * 1.5 * 0.5 = 75. screenScale combines
    // both factors in the same way, 1.5 * 0.5 = 0.75.
    EXPECT_EQ(scaled.screenRect, (Rect{200, 200, 75, 75}));
    EXPECT_FLOAT_EQ(scaled.screenScale, 0.75f);
    // The box reaches 275 with its own scale and would end at 250 without it, so this point is a
    // hit only if touches use the scaled rectangle.
    EXPECT_TRUE(ui.IsPointerOverUI(scene, {270, 270}));
}

// Separates three questions: which widgets are listed, which objects can be found by name or path,
// and which can be pressed. Decoration, a plain image, is found but neither listed nor pressed;
// the hidden button fails all three.
TEST_F(UiDrawList, ScriptRunnerListsFindsAndPressesShownWidgets) {
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& buy = MakeButton("SpeedButton", canvas, 0, 0, 100, 100);
    GameObject& caption = scene.CreateObject("Caption", &buy.GetGameObject().transform);
    Place(caption, 0, 0, 100, 100);
    caption.AddComponent<Text>().text = "Speed";
    Button& hidden = MakeButton("HiddenButton", canvas, 0, 0, 100, 100);
    GameObject& music = MakeBox("MusicToggle", canvas, 200, 0, 100, 100);
    music.AddComponent<Toggle>().SetInteractable(false);
    MakeBox("Decoration", canvas, 400, 0, 100, 100);
    scene.EndBatch();
    hidden.GetGameObject().SetActive(false);
    int clicks = 0;
    buy.onClick.Join([&clicks] { ++clicks; });

    const std::vector<WidgetInfo> widgets = ui.ListShownWidgets(scene);
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[0].name, "SpeedButton");
    EXPECT_EQ(widgets[0].kind, "Button");
    // The button has no Text of its own; the listed text comes from its Caption child.
    EXPECT_EQ(widgets[0].text, "Speed");
    EXPECT_TRUE(widgets[0].isInteractable);
    EXPECT_EQ(widgets[1].kind, "Toggle");
    EXPECT_FALSE(widgets[1].isInteractable);

    EXPECT_EQ(ui.FindShownWidget(scene, "SpeedButton"), &buy.GetGameObject());
    // A path may start at any level, but every part of it has to match a name in the chain of
    // parents. An empty part, from a slash at either end, matches nothing.
    EXPECT_EQ(ui.FindShownWidget(scene, "Canvas/SpeedButton"), &buy.GetGameObject());
    EXPECT_EQ(ui.FindShownWidget(scene, "SpeedButton/Caption"), &caption);
    EXPECT_EQ(ui.FindShownWidget(scene, "Elsewhere/SpeedButton"), nullptr);
    EXPECT_EQ(ui.FindShownWidget(scene, "/SpeedButton"), nullptr);
    EXPECT_EQ(ui.FindShownWidget(scene, "SpeedButton/"), nullptr);
    EXPECT_EQ(ui.FindShownWidget(scene, "HiddenButton"), nullptr);
    EXPECT_NE(ui.FindShownWidget(scene, "Decoration"), nullptr);
    EXPECT_TRUE(ui.PressWidget(scene, "SpeedButton"));
    EXPECT_FALSE(ui.PressWidget(scene, "HiddenButton"));
    EXPECT_FALSE(ui.PressWidget(scene, "Decoration"));
    // The result says that a widget was found to press, not that its value changed.
    EXPECT_TRUE(ui.PressWidget(scene, "MusicToggle"));  // pressed, but it does nothing
    EXPECT_FALSE(music.GetComponent<Toggle>()->IsOn());
    EXPECT_EQ(clicks, 1);
}

// In canvas units, and in pixels at this screen size, Content starts at (100, 100), so Across
// covers 400 to 800 by 400 to 500 and Outside covers 100 to 200 by 700 to 800. The mask ends at
// 500 on both axes: it cuts the first and hides the second.
TEST_F(UiDrawList, AMaskCutsItsDescendantsDrawingAndTouches) {
    scene.BeginBatch();
    GameObject& hud = MakeCanvas("Hud");
    GameObject& panel = MakeBox("Panel", hud, 100, 100, 400, 400);  // 100..500 on both axes
    panel.AddComponent<RectMask>();
    GameObject& content = scene.CreateObject("Content", &panel.transform);
    Place(content, 0, 0, 400, 400);
    Button& across = MakeButton("Across", content, 300, 300, 400, 100);  // sticks out right
    Button& outside = MakeButton("Outside", content, 0, 600, 100, 100);  // wholly above
    MakeBox("Beside", hud, 600, 100, 100, 100);                          // not under the mask
    scene.EndBatch();
    int acrossClicks = 0;
    int outsideClicks = 0;
    across.onClick.Join([&] { ++acrossClicks; });
    outside.onClick.Join([&] { ++outsideClicks; });

    std::vector<UiDrawItem> items;
    ui.CollectDrawList(scene, items);
    // Content has no graphic and adds no item. Outside is still collected here; it is the painter
    // that leaves it out.
    ASSERT_EQ(items.size(), 4u);
    for (const UiDrawItem& item : items) {
        const std::string& name = item.image->GetGameObject().name;
        // The mask applies to the image on its own object too, so Panel is marked as clipped along
        // with its descendants.
        EXPECT_EQ(item.isClipped, name != "Beside") << name;
        if (item.isClipped) {
            EXPECT_EQ(item.clipRect, (Rect{100.0f, 100.0f, 400.0f, 400.0f})) << name;
        }
    }
    VectorDrawList drawn;
    UiPainter::AppendUi(items, drawn);
    ASSERT_EQ(drawn.shapes.size(), 3u);  // the one wholly outside is not drawn
    // The clip changes form on the way: the item holds a corner and a size, the shape holds two
    // opposite corners, so 100 + 400 gives 500. An unclipped shape carries zeros.
    EXPECT_EQ(drawn.shapes[1].clipRect, glm::vec4(100.0f, 100.0f, 500.0f, 500.0f));
    EXPECT_EQ(drawn.shapes[2].clipRect, glm::vec4(0.0f));

    // The visible part of a button takes touches, the cut part does not reach it.
    Tap({450.0f, 450.0f});
    // Inside the button's rectangle, but to the right of the mask's edge at 500.
    Tap({650.0f, 450.0f});
    Tap({50.0f, 750.0f});
    EXPECT_EQ(acrossClicks, 1);
    EXPECT_EQ(outsideClicks, 0);

    // Scrolled out of the mask, the other one is not drawn either.
    content.GetComponent<RectTransform>()->anchoredPosition.y = 1000.0f;
    items.clear();
    ui.CollectDrawList(scene, items);
    drawn.Clear();
    UiPainter::AppendUi(items, drawn);
    EXPECT_EQ(drawn.shapes.size(), 2u);  // the panel and the box beside it
}

}  // namespace
