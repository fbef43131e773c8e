/*
 * Drives the widgets with simulated fingers and checks who gets a touch and what it changes. A
 * test queues finger events through the helpers of UiTestScene, which run a frame so that UiSystem
 * can pass them on, and then reads the widget's state or what its listeners recorded. Clicks,
 * value changes and hit tests are covered for buttons, toggles, sliders and dropdowns. Listeners
 * are mostly joined after the setup, so the recorded lists hold what the test itself caused. The
 * screen is 1080 by 1920 unless a test changes it, so positions are both canvas units and pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

// One button covering 100 to 300 by 100 to 200, with a counter of its clicks. The point over lies
// inside it and outside lies well clear of it.
class ButtonInput : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        scene.BeginBatch();
        GameObject& canvas = MakeCanvas("Canvas");
        button = &MakeButton("Buy", canvas, 100, 100, 200, 100);
        button->onClick.Join([this] { ++clicks; });
        scene.EndBatch();
    }
    Button* button = nullptr;
    int clicks = 0;
    const glm::vec2 over{150, 150};
    const glm::vec2 outside{500, 500};
};

// The click comes with the release, and neither holding the finger nor a later idle frame may add
// one.
TEST_F(ButtonInput, PressThenReleaseOverItClicksOnce) {
    Press(over);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);  // a press alone is not a click
    Frame();               // held down for a frame
    Release();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);
    Frame();
    EXPECT_EQ(clicks, 1);
}

// Both events arrive before a frame has run, so the press must not be lost because the finger is
// already up. The second frame gives a late release its chance and would also expose a double
// click.
TEST_F(ButtonInput, TouchAndReleaseBetweenTwoFramesStillClicks) {
    Input::PressFinger(0, over);
    Input::ReleaseFinger(0);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

// A click needs both ends of the touch on the button. The finger is moved before it is lifted,
// because a release has no position of its own.
TEST_F(ButtonInput, ReleaseOutsideOrStartOutsideDoesNotClick) {
    Press(over);
    MoveTo(outside);
    Release();
    EXPECT_EQ(clicks, 0);
    // A touch that began elsewhere and ends over the button is no click either.
    Press(outside);
    MoveTo(over);
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonInput, NonInteractableSwallowsTheTouchAndDoesNothing) {
    button->SetInteractable(false);
    Press(over);
    // A disabled button still covers what is behind it, so the touch counts as being over the
    // interface.
    EXPECT_TRUE(ui.IsFingerOverUI(scene, 0));
    EXPECT_FALSE(button->IsPressed());
    Release();
    // Calling Click directly obeys the interactable flag as well, so code cannot get round it that
    // way.
    button->Click();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// The flag is looked at again on release: having been interactable at the press is not enough.
TEST_F(ButtonInput, BecomingNonInteractableWhileHeldCancelsTheClick) {
    Press(over);
    button->SetInteractable(false);
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonInput, HidingAWidgetWhileHeldOrDestroyingItCancelsTheClick) {
    Press(over);
    button->GetGameObject().SetActive(false);
    // Lifted while the button is hidden. Showing it again afterwards must not bring the old press
    // back to life.
    Release();
    button->GetGameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);

    Press(over);
    scene.Destroy(button->GetGameObject());
    // Destroy is followed by a flush so that the object is really gone before the finger lifts.
    // The fixture's button pointer is dangling from here on and must not be used.
    scene.FlushDestroyed();
    Release();  // must not touch the freed widget
    EXPECT_EQ(clicks, 0);
}

// Two fingers are down at once and keep separate answers. What counts is where a touch began, so
// moving finger 2 off the button does not change its result.
TEST_F(ButtonInput, FingerOverUiTracksWhereTheTouchBegan) {
    Press(outside, 1);
    EXPECT_FALSE(ui.IsFingerOverUI(scene, 1));
    Press(over, 2);
    EXPECT_TRUE(ui.IsFingerOverUI(scene, 2));
    MoveTo(outside, 2);
    EXPECT_TRUE(ui.IsFingerOverUI(scene, 2));  // began over the interface
    Release(1);
    Release(2);
    // One more frame after the releases, so the check is made past the frame that reports them.
    Frame();
    EXPECT_FALSE(ui.IsFingerOverUI(scene, 2));  // no longer down
}

class TopmostWidget : public UiTestScene {};

// The buttons overlap in steps: Under covers 0 to 400, Over 100 to 500 and Popup 300 to 400 on
// both axes. Each tap along the diagonal adds one more candidate, and the one drawn on top must
// take it alone.
TEST_F(TopmostWidget, LaterSiblingAndHigherCanvasTakeTheTouch) {
    std::vector<std::string> clicked;
    scene.BeginBatch();
    // The front canvas is made first: the sorting order, not the making order, decides.
    GameObject& front = MakeCanvas("Front", 5);
    GameObject& back = MakeCanvas("Back", 0);
    Button& under = MakeButton("Under", back, 0, 0, 400, 400);
    Button& over = MakeButton("Over", back, 100, 100, 400, 400);
    Button& popup = MakeButton("Popup", front, 300, 300, 100, 100);
    // A plain image over a button blocks it, as a pop-up's backdrop does.
    MakeBox("Backdrop", back, 0, 600, 400, 400);
    Button& covered = MakeButton("Covered", back, 0, 600, 100, 100);
    scene.EndBatch();
    for (Button* b : {&under, &over, &popup, &covered}) {
        // The button pointer is captured by value, since the loop variable is gone by the time a
        // tap calls this.
        b->onClick.Join([b, &clicked] { clicked.push_back(b->GetGameObject().name); });
    }

    Tap({50, 50});    // only the lower button
    Tap({150, 150});  // both siblings: the later one
    Tap({350, 350});  // all three: the higher canvas
    Tap({50, 650});   // the covered button was made after the backdrop: it is on top
    EXPECT_EQ(clicked, (std::vector<std::string>{"Under", "Over", "Popup", "Covered"}));
}

// The same image gets in the way, then stops being a target, then is hidden. Either of the last
// two lets touches through to the button.
TEST_F(TopmostWidget, ImageAboveAButtonBlocksIt) {
    int clicks = 0;
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Button", canvas, 0, 0, 400, 400);
    GameObject& backdrop = MakeBox("Backdrop", canvas, 0, 0, 400, 400);
    scene.EndBatch();
    button.onClick.Join([&clicks] { ++clicks; });

    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    backdrop.GetComponent<Image>()->raycastTarget = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    backdrop.SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

// The icon covers 10 to 60 and is the topmost hit at (20, 20), but it has no widget of its own.
// The touch is passed up its parents to the button, so decorating a button does not make holes in
// it.
TEST_F(TopmostWidget, TouchOnAChildGraphicGoesToTheButtonAbove) {
    int clicks = 0;
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Button", canvas, 0, 0, 400, 400);
    MakeBox("Icon", button.GetGameObject(), 10, 10, 50, 50);
    scene.EndBatch();
    button.onClick.Join([&clicks] { ++clicks; });
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

class PointerOverUi : public UiTestScene {};

// The boxes stand 200 units apart, so a probe near the middle of one cannot hit another. Each
// object but the first has one reason not to count.
TEST_F(PointerOverUi, OnlyShownRaycastTargetsOfEnabledCanvasesCount) {
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& image = MakeBox("Image", canvas, 0, 0, 100, 100);
    GameObject& hidden = MakeBox("Hidden", canvas, 200, 0, 100, 100);
    GameObject& ghost = MakeBox("Ghost", canvas, 400, 0, 100, 100);
    ghost.GetComponent<Image>()->raycastTarget = false;
    GameObject& label = scene.CreateObject("Label", &canvas.transform);
    Place(label, 600, 0, 100, 100);
    label.AddComponent<Text>().text = "not a target by default";
    GameObject& unplaced = scene.CreateObject("Unplaced", &canvas.transform);
    unplaced.AddComponent<Image>();  // no RectTransform: not laid out, not hit
    GameObject& hiddenParent = MakeBox("HiddenParent", canvas, 800, 0, 100, 100);
    // Active itself, but under a parent that is switched off; the probe at (850, 50) lies inside
    // both.
    MakeBox("Orphan", hiddenParent, 0, 0, 100, 100);
    scene.EndBatch();
    hidden.SetActive(false);
    hiddenParent.SetActive(false);

    EXPECT_TRUE(ui.IsPointerOverUI(scene, {50, 50}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {50, 1500}));  // empty space
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {250, 50}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {450, 50}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {650, 50}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {540, 960}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {850, 50}));

    label.GetComponent<Text>()->raycastTarget = true;
    // The label was missed at this same point a moment ago, so the flag alone makes the
    // difference.
    EXPECT_TRUE(ui.IsPointerOverUI(scene, {650, 50}));
    image.GetComponent<Image>()->SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {50, 50}));
    // The image is switched on again first, so that the next miss can come only from the disabled
    // canvas.
    image.GetComponent<Image>()->SetEnabled(true);
    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {50, 50}));
}

// The box spans 200 to 400 units, which is 100 to 200 pixels here. The point (250, 250) would be
// inside if pixels were taken for units, and must miss.
TEST_F(PointerOverUi, UsesScreenPixelsAtHalfSize) {
    Screen::width = 540;
    Screen::height = 960;
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    MakeBox("Image", canvas, 200, 200, 200, 200);
    scene.EndBatch();
    EXPECT_TRUE(ui.IsPointerOverUI(scene, {150, 150}));
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {250, 250}));
}

class ValueWidgets : public UiTestScene {};

// The taps at (100, 50) land beside the check mark, which ends at x 60, so they hit the toggle's
// own image whether or not the mark is shown.
TEST_F(ValueWidgets, ToggleFlipsOnClickAndNotifiesUnlessAskedNotTo) {
    std::vector<bool> heard;
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& object = MakeBox("Music", canvas, 0, 0, 200, 100);
    Toggle& toggle = object.AddComponent<Toggle>();
    GameObject& check = MakeBox("Check", object, 10, 10, 50, 50);
    // The toggle shows and hides this image's object to reflect its state.
    toggle.graphic = check.GetComponent<Image>();
    scene.EndBatch();
    toggle.onValueChanged.Join([&heard](bool on) { heard.push_back(on); });

    EXPECT_FALSE(check.IsActiveSelf());  // off: no check mark
    Tap({100, 50});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.IsActiveSelf());
    Tap({100, 50});
    EXPECT_FALSE(toggle.IsOn());
    // The second argument suppresses the notification, but the state and the check mark still
    // follow.
    toggle.SetIsOn(true, false);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.IsActiveSelf());
    toggle.SetIsOn(true);  // no change, no notification
    // Two entries, one per tap: the silent change and the repeated value add none.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The value is clamped to the range, and the fill is its share of that range: 15 between 10 and 20
// gives (15 - 10) / (20 - 10) = 0.5.
TEST_F(ValueWidgets, SliderFillFollowsValueWithinItsRange) {
    scene.BeginBatch();
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& bar = MakeBox("WaterBar", canvas, 0, 0, 1000, 50);
    Slider& slider = bar.AddComponent<Slider>();
    GameObject& fill = MakeBox("Fill", bar, 0, 0, 1000, 50);
    slider.fillImage = fill.GetComponent<Image>();
    slider.fillImage->fillMethod = Image::FillMethod::Horizontal;
    scene.EndBatch();
    std::vector<float> heard;
    slider.onValueChanged.Join([&heard](float v) { heard.push_back(v); });

    const struct {
        float minValue, maxValue, value, expectedValue, expectedFill;
    } cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, 1.5f, 1.0f, 1.0f}, {0, 1, -2, 0, 0},
        {10, 20, 15, 15, 0.5f},      {5, 5, 5, 5, 0},
    };
    // Both limits are set before the value because SetValue clamps against them. Successive
    // results differ (0.25, 1, 0, 15, 5), so each case must notify once. In the last one the range
    // has no width, and the fill has to be 0 instead of a division by zero.
    for (const auto& c : cases) {
        slider.minValue = c.minValue;
        slider.maxValue = c.maxValue;
        slider.SetValue(c.value);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.expectedValue) << c.value;
        EXPECT_FLOAT_EQ(slider.fillImage->fillAmount, c.expectedFill) << c.value;
    }
    EXPECT_EQ(heard.size(), 5u);

    // A display bar: a drag across it changes nothing until it is made interactable.
    slider.minValue = 0;
    slider.maxValue = 1;
    // Starts the drag part from a known value, as the table left 5 behind.
    slider.SetValue(0, false);
    Press({100, 25});
    MoveTo({900, 25});
    Release();
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    slider.SetInteractable(true);
    Press({100, 25});
    // The bar is 1000 units wide from x 0, so pressing at 100 sets 100 / 1000 = 0.1 at once,
    // without waiting for a move or a release.
    EXPECT_NEAR(slider.GetValue(), 0.1f, 1e-5f);
    MoveTo({750, 25});
    Release();
    EXPECT_NEAR(slider.GetValue(), 0.75f, 1e-5f);
}

// A dropdown covering 100 to 700 by 1000 to 1100, with three options. Its rows fill 700 to 1000
// when open, the same area as the button below, so a tap there tells whether the list or the
// button is on top.
class DropdownInput : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        scene.BeginBatch();
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& object = MakeBox("MusicDropdown", canvas, 100, 1000, 600, 100);
        dropdown = &object.AddComponent<Dropdown>();
        dropdown->rowHeight = 100.0f;
        GameObject& caption = MakeBox("Caption", object, 0, 0, 600, 100);
        // Keeps the caption's image out of hit testing, so a tap on the header reaches the
        // dropdown's own image.
        caption.GetComponent<Image>()->raycastTarget = false;
        dropdown->captionText = &caption.AddComponent<Text>();
        // A button under where the list opens.
        below = &MakeButton("Below", canvas, 100, 700, 600, 300);
        scene.EndBatch();
        dropdown->AddOptions({"Pleasant Guitar", "Soft Drums", "Quiet Piano"});
        // Joined after the options are added, so nothing reported while filling the list ends up
        // in heard.
        dropdown->onValueChanged.Join([this](int v) { heard.push_back(v); });
        below->onClick.Join([this] { ++belowClicks; });
    }
    Dropdown* dropdown = nullptr;
    Button* below = nullptr;
    std::vector<int> heard;
    int belowClicks = 0;
    const glm::vec2 header{400, 1050};
    // Rows open downwards from the dropdown's bottom edge (y 1000), 100 units each.
    static glm::vec2 Row(int i) { return {400, 950.0f - 100.0f * static_cast<float>(i)}; }
};

// The first option is selected from the start, so the caption has text before anything is tapped.
TEST_F(DropdownInput, TapOpensTheListBelowAndTappingARowSelectsIt) {
    EXPECT_EQ(dropdown->captionText->text, "Pleasant Guitar");
    Tap(header);
    ASSERT_TRUE(dropdown->IsExpanded());
    const GameObject* list = dropdown->GetListObject();
    // Asserted, not just expected, because the next lines read through the pointer.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->transform.GetChildren().size(), 3u);
    const Rect firstRow = list->transform.GetChildren()[0]
                              ->GetGameObject()
                              .GetComponent<RectTransform>()
                              ->GetScreenRect();
    // The top of the first row may touch the header's bottom edge at 1000 but must not overlap it.
    EXPECT_LE(firstRow.y + firstRow.height, 1000.0f);
    EXPECT_TRUE(firstRow.Contains(Row(0)));

    Tap(Row(2));  // over the button below: the open list is on top
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(dropdown->captionText->text, "Quiet Piano");
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(belowClicks, 0);

    // Reopening reuses the rows; picking the selected one again changes nothing.
    Tap(header);
    // Row 2 is already selected, so the list closes without a second notification.
    Tap(Row(2));
    EXPECT_EQ(heard, (std::vector<int>{2}));
    Tap(Row(1));  // the list is closed now: this reaches the button
    EXPECT_EQ(belowClicks, 1);
}

// The point (1000, 100) is clear of the header, the rows and the button, so a hit there while the
// list is open can come only from the list's screen-wide cover. That cover must go away with the
// list.
TEST_F(DropdownInput, TapOutsideTheOpenListOnlyClosesIt) {
    Tap(header);
    EXPECT_TRUE(ui.IsPointerOverUI(scene, {1000, 100}));  // the open list covers the screen
    Tap({1000, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ui.IsPointerOverUI(scene, {1000, 100}));
    Tap(header);
    Tap(header);  // the header closes it again
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownInput, SetWithoutNotifyAndNewOptionsRebuildTheList) {
    // A silent change still has to update the caption.
    dropdown->SetValue(1, false);
    EXPECT_EQ(dropdown->captionText->text, "Soft Drums");
    EXPECT_TRUE(heard.empty());
    // With three options the last index is 2, and listeners get the clamped 2, not the 7 that was
    // asked for.
    dropdown->SetValue(7);  // clamped to the last option
    EXPECT_EQ(dropdown->GetValue(), 2);
    EXPECT_EQ(heard, (std::vector<int>{2}));

    // Opens and closes the list once so that rows for the three old options exist. Without this
    // the test would see a first build, not a rebuild.
    Tap(header);
    Tap(header);
    dropdown->ClearOptions();
    dropdown->AddOptions({"Only"});
    Tap(header);
    // Removes objects already marked for destruction, so that old rows are not counted among the
    // children.
    scene.FlushDestroyed();
    ASSERT_NE(dropdown->GetListObject(), nullptr);
    EXPECT_EQ(dropdown->GetListObject()->transform.GetChildren().size(), 1u);
    Tap(Row(0));
    // The selection was 2, which no longer exists with a single option; after the tap both value
    // and caption belong to the new list.
    EXPECT_EQ(dropdown->GetValue(), 0);
    EXPECT_EQ(dropdown->captionText->text, "Only");
}

}  // namespace
