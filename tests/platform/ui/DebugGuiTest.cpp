#include <gtest/gtest.h>

#include "platform/ui/DebugGui.h"

namespace {

TEST(DebugGuiTest, OneClickReachesOneControlAndOnlyInsideIt) {
    DebugGui gui;
    gui.SetClick(true, {50.0f, 15.0f});
    EXPECT_FALSE(gui.Toggle({100.0f, 0.0f, 100.0f, 30.0f}, false, "Away"));
    EXPECT_TRUE(gui.Toggle({0.0f, 0.0f, 100.0f, 30.0f}, false, "Here"));
    EXPECT_FALSE(gui.Button({0.0f, 0.0f, 100.0f, 30.0f}, "Under"));  // the click is taken
    EXPECT_TRUE(gui.IsOverControl({50.0f, 15.0f}));
    EXPECT_FALSE(gui.IsOverControl({50.0f, 45.0f}));
    ASSERT_EQ(gui.GetItems().size(), 3u);
    EXPECT_EQ(gui.GetItems()[1].value, 1.0f);  // drawn on

    gui.BeginFrame();
    gui.SetClick(false, {});
    EXPECT_TRUE(gui.Toggle({0.0f, 0.0f, 100.0f, 30.0f}, true, "Here"));  // no click: unchanged
}

TEST(DebugGuiTest, SliderFollowsThePointerOnlyWhileHeldAfterPressingIt) {
    DebugGui gui;
    const DebugGui::Rect track{100.0f, 400.0f, 200.0f, 30.0f};
    const DebugGui::Rect other{100.0f, 500.0f, 200.0f, 30.0f};
    // Dragging onto a slider that was not pressed moves nothing.
    gui.SetPointer(true, {150.0f, 415.0f});
    EXPECT_EQ(gui.HorizontalSlider(track, 45.0f, 0.0f, 90.0f), 45.0f);

    gui.SetPointer(false, {});
    gui.SetClick(true, {150.0f, 415.0f});
    EXPECT_FLOAT_EQ(gui.HorizontalSlider(track, 45.0f, 0.0f, 90.0f), 22.5f);
    EXPECT_FLOAT_EQ(gui.HorizontalSlider(other, 10.0f, 0.0f, 90.0f), 10.0f);
    EXPECT_FLOAT_EQ(gui.GetItems().back().value, 10.0f / 90.0f);
    gui.SetClick(false, {});
    gui.SetPointer(true, {20.0f, 600.0f});  // held, dragged off to the left
    EXPECT_EQ(gui.HorizontalSlider(track, 22.5f, 0.0f, 90.0f), 0.0f);
    EXPECT_EQ(gui.HorizontalSlider(other, 10.0f, 0.0f, 90.0f), 10.0f);
    gui.SetPointer(false, {250.0f, 415.0f});  // let go
    gui.SetPointer(true, {250.0f, 415.0f});
    EXPECT_EQ(gui.HorizontalSlider(track, 0.0f, 0.0f, 90.0f), 0.0f);
    // A click let go before the controls ran still lands, and holds nothing afterwards.
    gui.SetClick(true, {280.0f, 415.0f});
    gui.SetPointer(false, {280.0f, 415.0f});
    EXPECT_FLOAT_EQ(gui.HorizontalSlider(track, 0.0f, 0.0f, 90.0f), 81.0f);
    gui.SetClick(false, {});
    gui.SetPointer(true, {100.0f, 415.0f});
    EXPECT_FLOAT_EQ(gui.HorizontalSlider(track, 81.0f, 0.0f, 90.0f), 81.0f);
    // A value outside the range is shown and returned within it.
    EXPECT_EQ(gui.HorizontalSlider(track, 120.0f, 0.0f, 90.0f), 90.0f);
}

}  // namespace
