// A small interface scene for widget tests: a canvas, boxes placed by canvas rectangle, and taps
// delivered through Input and UiSystem as a frame would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

// Gives each test its own Scene and UiSystem, since the test framework builds a new fixture object
// per test. Screen and Input are shared by the whole process, so they are set up before a test and
// put back after it. A derived fixture that overrides SetUp or TearDown must call the one here.
class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        savedWidth = Screen::width;
        savedHeight = Screen::height;
        // At this size one canvas unit is one pixel, so tests can use the same numbers for placing
        // and for tapping.
        Screen::width = 1080;
        Screen::height = 1920;
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Screen::width = savedWidth;
        Screen::height = savedHeight;
    }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& object = scene.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // A box pinned to the parent's bottom-left corner at (x, y), w by h canvas units.
    static RectTransform& Place(GameObject& object, float x, float y, float w, float h) {
        // Adds the RectTransform itself, so call it once per object and not on one that already
        // has it.
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return rect;
    }

    GameObject& MakeBox(const std::string& name, GameObject& parent, float x, float y, float w,
                        float h) {
        GameObject& object = scene.CreateObject(name, &parent.transform);
        Place(object, x, y, w, h);
        object.AddComponent<Image>();
        return object;
    }

    Button& MakeButton(const std::string& name, GameObject& parent, float x, float y, float w,
                       float h) {
        GameObject& object = MakeBox(name, parent, x, y, w, h);
        Button& button = object.AddComponent<Button>();
        // The button tints this image, which lies on the same object and therefore shares its
        // rectangle.
        button.targetGraphic = object.GetComponent<Image>();
        return button;
    }

    // One frame of input as the engine runs it.
    void Frame() {
        // Fingers are set before this call and the widgets read them after it, so the order must
        // stay.
        Input::BeginFrame();
        ui.ProcessInput(scene);
    }
    void Press(glm::vec2 screenPoint, int finger = 0) {
        Input::PressFinger(finger, screenPoint);
        Frame();
    }
    void MoveTo(glm::vec2 screenPoint, int finger = 0) {
        Input::MoveFinger(finger, screenPoint);
        Frame();
    }
    // Takes no position: the finger lifts where it was last pressed or moved.
    void Release(int finger = 0) {
        Input::ReleaseFinger(finger);
        Frame();
    }
    void Tap(glm::vec2 screenPoint) {
        // Spends two frames, one that sees the press and one that sees the release.
        Press(screenPoint);
        Release();
    }

    Scene scene;
    UiSystem ui;

private:
    // The process-wide screen size from before the test, restored in TearDown.
    int savedWidth = 0;
    int savedHeight = 0;
};
