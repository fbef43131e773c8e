// The session as every runner drives it: what a platform must hand over, and one frame from the
// platform's events to the step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ScratchDir.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/host/EventQueue.h"
#include "platform/host/ViewLayout.h"

namespace {

namespace fs = std::filesystem;
using Kind = PlatformEvent::Kind;
using Result = GameSession::FrameResult;

// Each test opens its own session over a fresh scratch folder. The session is a local of the test
// body, so it is destroyed before the fixture's members and the folder outlives it.
class GameSessionFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.isHeadless = true;
        options.dataDir = dir.path;
    }
    // A headless session whose events the test pushes.
    std::unique_ptr<GameSession> Open() {
        PlatformBackends backends = HeadlessBackends::Make(options);
        auto queue = std::make_unique<EventQueue>();
        // The raw pointer is taken before the move, because afterwards the backends own the queue
        // and the local is null. It may be used only while the session that Open returned is
        // alive.
        events = queue.get();
        backends.events = std::move(queue);
        return std::make_unique<GameSession>(options, std::move(backends));
    }

    ScratchDir dir{"plinkwell-session"};
    CommandLine options;
    EventQueue* events = nullptr;
};

TEST_F(GameSessionFrameTest, APlatformThatLeavesOutABackendIsToldWhich) {
    // Each text must appear within the message of the exception that dropping that one backend
    // causes, so rewording the session's messages means changing this table too.
    const struct {
        const char* missing;
        void (*drop)(PlatformBackends&);
    } cases[] = {
        {"input events", [](PlatformBackends& b) { b.events.reset(); }},
        {"a sound device", [](PlatformBackends& b) { b.audio.reset(); }},
        {"a haptics device", [](PlatformBackends& b) { b.rumble.reset(); }},
        {"a notification backend", [](PlatformBackends& b) { b.notifications.reset(); }},
        {"a clock", [](PlatformBackends& b) { b.clock.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        PlatformBackends backends = HeadlessBackends::Make(options);
        c.drop(backends);
        try {
            // Reaching the line after this one means nothing was thrown. An exception of a type
            // other than invalid_argument leaves the loop and fails the test as well.
            GameSession session(options, std::move(backends));
            ADD_FAILURE() << "a session started without " << c.missing;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.missing), std::string::npos) << error.what();
        }
    }
}

TEST_F(GameSessionFrameTest, AwayAndQuitFramesStepNothing) {
    auto session = Open();
    ASSERT_EQ(session->Frame(GameSession::HeadlessStep), Result::Ran);
    const long stepped = Time::frameCount;

    events->Push(PlatformEvent::WindowChange(WindowPresence::WindowEvent::Minimised));
    EXPECT_EQ(session->Frame(GameSession::HeadlessStep), Result::Away);
    // No new event is pushed for this second frame: being away is a state that lasts until the
    // window is restored, not an answer to one event.
    EXPECT_EQ(session->Frame(GameSession::HeadlessStep), Result::Away);
    EXPECT_EQ(Time::frameCount, stepped);

    events->Push(PlatformEvent::WindowChange(WindowPresence::WindowEvent::Restored));
    EXPECT_EQ(session->Frame(GameSession::HeadlessStep), Result::Ran);
    // Exactly one step is added, so the two frames spent away are not made up for on return.
    EXPECT_EQ(Time::frameCount, stepped + 1);

    // A quit among other events still ends the frame unstepped.
    events->Push(PlatformEvent::KeyPress(KeyCode::Space));
    events->Push(PlatformEvent::Of(Kind::Quit));
    EXPECT_EQ(session->Frame(GameSession::HeadlessStep), Result::Quit);
    EXPECT_EQ(Time::frameCount, stepped + 1);
    session->Quit();
}

TEST_F(GameSessionFrameTest, PointerEventsBecomeTouchesAndRunnerActionsFollowTheStep) {
    auto session = Open();
    session->Frame(GameSession::HeadlessStep);
    const ViewLayout& view = session->Layout();
    // From the top left of the drawable to the game's bottom-left pixels.
    events->Push(PlatformEvent::Pointer(Kind::PointerDown, 1001, {100.0f, 200.0f}));
    // Neither a frame count nor a touch count can be -1, so a value still at -1 means the action
    // did not run.
    long seenAtFrame = -1;
    int touchesSeen = -1;
    // The action captures the locals by reference, so the frame that runs it has to come before
    // they go out of scope.
    session->AfterNextStep([&] {
        seenAtFrame = Time::frameCount;
        touchesSeen = Input::TouchCount();
    });
    session->Frame(GameSession::HeadlessStep);
    EXPECT_EQ(seenAtFrame, Time::frameCount) << "the action runs in the frame it was asked for";
    // A fatal check, since reading touch 0 below makes sense only if there is one.
    ASSERT_EQ(touchesSeen, 1);
    const Touch& touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 1001);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch.position.x, 100.0f);
    // Pointer events count y downwards from the top and touches count it upwards from the bottom:
    // in a view 960 high, 200 from the top becomes 760.
    EXPECT_FLOAT_EQ(touch.position.y, static_cast<float>(view.height) - 200.0f);

    // Back to the sentinel, so that a second run of the action would show.
    seenAtFrame = -1;
    session->Frame(GameSession::HeadlessStep);
    EXPECT_EQ(seenAtFrame, -1) << "the action runs once";
    session->Quit();
}

TEST(ViewLayoutTest, TheViewIsTheWholeDrawableWithTheInsetsItIsGiven) {
    const ScreenShape shapes[] = {
        {540, 960, {}},
        {1920, 1080, {}},
        {540, 1200, {}},
        {1080, 2340, {132.0f, 63.0f, 0.0f, 0.0f}},
    };
    for (const ScreenShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        ViewLayout layout;
        layout.Update(shape);
        EXPECT_EQ(layout.x, 0);
        EXPECT_EQ(layout.y, 0);
        EXPECT_EQ(layout.width, shape.width);
        EXPECT_EQ(layout.height, shape.height);
        // Update also publishes the shape to the static Screen, which outlives this layout.
        EXPECT_EQ(Screen::GetShape(), shape);
        // The drawable's top-left corner is the game's top-left pixel.
        const glm::vec2 corner = layout.FromDrawable({0.0f, 0.0f});
        EXPECT_FLOAT_EQ(corner.x, 0.0f);
        EXPECT_FLOAT_EQ(corner.y, static_cast<float>(shape.height));
    }
    // Screen keeps the last shape it was given, here 1080x2340 with insets, so later tests in this
    // process would inherit it without this update to a plain 540x960.
    ViewLayout restore;
    restore.Update(540, 960);
}

}  // namespace
