/*
 * Steps tweens by hand, without a real clock, and checks the values they write, when they end and
 * which callbacks run. The fixture makes its own TweenManager current, so the static Tween calls
 * need no manager passed to them. A frame first advances Time and then hands its scaled and
 * unscaled steps to the manager, which moves the tweens on. Results are read back from captured
 * variables, object transforms and the handles that the calls return. The easing curves are also
 * tested alone, with neither manager nor scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // The manager must be current before a test starts its first tween, and Time is reset so that
    // no time scale is carried over from an earlier test.
    void SetUp() override {
        Time::Reset();
        TweenManager::SetCurrent(&tweens);
    }
    void TearDown() override {
        // The current manager is a shared pointer to a member of this fixture, so it is cleared
        // before that member is destroyed.
        TweenManager::SetCurrent(nullptr);
        Time::Reset();
    }

    void Frame(float seconds = kFrame) {
        Time::Advance(seconds);
        // The steps come from Time and not straight from the argument, so timeScale takes effect:
        // at 0 the first step is 0 while the second still passes.
        tweens.Update(Time::deltaTime, Time::unscaledDeltaTime);
    }
    void RunFor(float seconds) {
        // The cast rounds down, so two frames are added and the run lasts a little longer than
        // asked. For 0.3 seconds, about 18 frames, 19 or 20 are run.
        const int frames = static_cast<int>(seconds / kFrame) + 2;
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    // The object's start has run by the time it is returned, so tests tween an object that is
    // already in play.
    GameObject& MakeObject(const std::string& name = "target") {
        scene.BeginBatch();
        GameObject& object = scene.CreateObject(name);
        scene.EndBatch();
        scene.RunStarts();
        return object;
    }

    TweenManager tweens;
    Scene scene;  // after the manager: torn down first
};

TEST(Ease, EndsAreExactAndMidpointsMatchTheCurves) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // At one half OutQuad gives 1 - 0.5 * 0.5 = 0.75 and OutCubic gives 1 - 0.125 = 0.875. OutBack
    // and OutElastic are above 1 there because they overshoot before they settle.
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::OutQuad, 0.75f},        {Ease::InQuad, 0.25f},
        {Ease::InOutQuad, 0.5f},     {Ease::OutCubic, 0.875f},      {Ease::InOutSine, 0.5f},
        {Ease::OutBack, 1.0876975f}, {Ease::OutElastic, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, since a tween must start and land without a rounding
        // error; just the midpoint has a tolerance.
        EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Progress outside 0 to 1 is held at the nearer end, so a frame that runs past the
        // duration cannot carry a value beyond its goal.
        EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);
    }
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    float value = -1.0f;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    // Half of the one second passes in a single step, without going through Time. OutQuad then
    // gives 0.75, where a linear tween would give 0.5.
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

// The comparisons are exact on purpose. Working out start + (end - start) in floats can miss the
// end by a rounding, so the final value itself has to be written.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsFinalValue) {
    GameObject& object = MakeObject();
    scene.BeginBatch();
    GameObject& cameraObject = scene.CreateObject("camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    scene.EndBatch();

    object.transform.localPosition = glm::vec3(0.1f, 0.2f, 0.3f);
    float value = 0.0f;
    float gotten = 0.1f;
    glm::vec4 color(0.1f, 0.2f, 0.3f, 0.4f);
    const glm::vec4 gold(1.0f, 0.829308f, 0.4669811f, 1.0f);
    // Converted by the same function outside the tween, so that the rotation can be compared
    // exactly.
    const glm::quat turned = Transform::EulerToQuat(glm::vec3(10.0f, 33.3f, 0.0f));

    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> isAtEnd;
    };
    // The cases share one object and depend on their order: moveY expects the x of 0.3 and the z
    // of 0.9 that moveLocal left behind.
    const std::vector<Case> cases = {
        {"value", [&] { Tween::Value(0.1f, 0.7f, 0.3f, [&](float v) { value = v; }); },
         [&] { return value == 0.7f; }},
        {"float",
         [&] { Tween::Float([&] { return gotten; }, [&](float v) { gotten = v; }, 0.3f, 0.3f); },
         [&] { return gotten == 0.3f; }},
        {"move", [&] { Tween::Move(object, glm::vec3(1.1f, -2.3f, 7.7f), 0.3f); },
         [&] { return object.transform.GetPosition() == glm::vec3(1.1f, -2.3f, 7.7f); }},
        {"moveLocal", [&] { Tween::MoveLocal(object, glm::vec3(0.3f, 0.6f, 0.9f), 0.3f); },
         [&] { return object.transform.localPosition == glm::vec3(0.3f, 0.6f, 0.9f); }},
        {"moveY", [&] { Tween::MoveY(object, 4.3f, 0.3f); },
         [&] { return object.transform.localPosition == glm::vec3(0.3f, 4.3f, 0.9f); }},
        {"scale", [&] { Tween::Scale(object, glm::vec3(0.7f, 1.3f, 2.9f), 0.3f); },
         [&] { return object.transform.localScale == glm::vec3(0.7f, 1.3f, 2.9f); }},
        {"rotate", [&] { Tween::Rotate(object, glm::vec3(10.0f, 33.3f, 0.0f), 0.3f); },
         [&] { return object.transform.localRotation == turned; }},
        {"color",
         [&] { Tween::Color([&] { return color; }, [&](glm::vec4 c) { color = c; }, gold, 0.25f); },
         [&] { return color == gold; }},
        {"fieldOfView", [&] { Tween::FieldOfView(camera, 41.3f, 0.5f); },
         [&] { return camera.fieldOfView == 41.3f; }},
        {"path",
         [&] {
             Tween::Path(object, {glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(2.3f, 1.7f, -0.9f)}, 0.4f);
         },
         [&] { return object.transform.GetPosition() == glm::vec3(2.3f, 1.7f, -0.9f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        // Starting a tween with a duration must not apply its end at once. This also catches a
        // case whose goal already holds and which would prove nothing.
        EXPECT_FALSE(c.isAtEnd());
        // Long enough for the longest case, fieldOfView with 0.5 seconds, so no tween is left over
        // for the next case.
        RunFor(0.5f);
        EXPECT_TRUE(c.isAtEnd());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, EveryEasingLandsExactly) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InQuad, Ease::InOutQuad, Ease::OutBack,
                      Ease::OutCubic, Ease::InOutSine, Ease::OutElastic}) {
        float value = 0.0f;
        // The overshooting curves pass 0.7 on their way, yet must finish on it exactly.
        Tween::Value(0.1f, 0.7f, 0.3f, [&](float v) { value = v; }).SetEase(ease);
        RunFor(0.3f);
        EXPECT_EQ(value, 0.7f) << static_cast<int>(ease);
    }
}

TEST_F(TweenTest, ZeroSecondsAppliesAndCompletesInsideTheCall) {
    GameObject& object = MakeObject();
    int completions = 0;
    // OnComplete is attached after Scale has already returned, yet the callback has run by the end
    // of this statement. A callback given to a finished tween must therefore not be lost.
    TweenHandle handle = Tween::Scale(object, 2.5f, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(object.transform.localScale, glm::vec3(2.5f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    float value = 0.0f;
    // A negative duration behaves like zero: the goal is applied at once and the starting value of
    // 9 never shows.
    Tween::Float([] { return 9.0f; }, [&](float v) { value = v; }, 0.4f, -1.0f).OnComplete([&] {
        ++completions;
    });
    EXPECT_EQ(value, 0.4f);
    EXPECT_EQ(completions, 2);
    // Later frames must not run the callbacks a second time.
    RunFor(0.2f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndTheTweenResumesWhereItStood) {
    float value = 0.0f;
    float realTimeValue = 0.0f;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { realTimeValue = v; })
        .SetEase(Ease::Linear)
        .SetUnscaled();
    Frame(0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-6f);

    Time::timeScale = 0.0f;
    // Thirty frames of 0.01 add 0.3 seconds of unscaled time only, so the unscaled tween goes from
    // 0.25 to 0.55 while the other stands still.
    for (int i = 0; i < 30; ++i) {
        Frame(0.01f);
    }
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    EXPECT_NEAR(realTimeValue, 0.55f, 1e-5f);  // interface animation runs during a paused ad

    Time::timeScale = 1.0f;
    Frame(0.25f);
    // The pause left no gap to catch up on: 0.25 before it and 0.25 after it make 0.5.
    EXPECT_NEAR(value, 0.5f, 1e-6f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    GameObject& object = MakeObject();
    Tween::Move(object, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_EQ(object.transform.GetPosition().x, 0.0f);
    object.transform.localPosition.x = 6.0f;  // someone else moved it during the wait
    Frame(0.25f);
    Frame(0.5f);
    // The delay ended with x at 6, and half of the one second has passed since: 6 + (10 - 6) * 0.5
    // = 8. A start read when the tween was made would give 5.
    EXPECT_NEAR(object.transform.GetPosition().x, 8.0f, 1e-5f);
}

TEST_F(TweenTest, TargetsWhoseLifeEndedEndTheirTweensWithoutCallback) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject&)> endLife;
        // Tells the test not to touch the object afterwards, because the reference is dead once
        // the object is freed.
        bool isObjectFreed;
    };
    const Case cases[] = {
        {"taken from the pool again", [](Scene&, GameObject& o) { o.BeginNewLife(); }, false},
        {"destroyed",
         [](Scene& s, GameObject& o) {
             s.Destroy(o);
             // Destroy is followed by the flush so that the object is really gone before the next
             // frame runs.
             s.FlushDestroyed();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = MakeObject();
        GameObject& owner = MakeObject("owner");
        int completions = 0;
        TweenHandle move =
            Tween::MoveLocal(object, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f).OnComplete([&] {
                ++completions;
            });
        float linked = 0.0f;
        // A value tween has no object of its own; LinkTo ties it to this one, so it must end with
        // the object's life just as the move does.
        Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { linked = v; }).LinkTo(object).OnComplete([&] {
            ++completions;
        });
        TweenHandle other = Tween::Scale(owner, 3.0f, 1.0f);
        Frame(0.25f);
        // Copied now, since the object may not be readable after its life has ended.
        const float heightWhenLifeEnded = object.transform.localPosition.y;
        const float linkedWhenLifeEnded = linked;
        EXPECT_GT(heightWhenLifeEnded, 0.0f);
        EXPECT_TRUE(move.IsActive());

        c.endLife(scene, object);
        // The handle must report the end at once, before another frame has run.
        EXPECT_FALSE(move.IsActive());
        RunFor(1.0f);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(linked, linkedWhenLifeEnded);
        if (!c.isObjectFreed) {
            EXPECT_EQ(object.transform.localPosition.y, heightWhenLifeEnded);
        }
        EXPECT_EQ(owner.transform.localScale, glm::vec3(3.0f));  // other objects' tweens go on
        // This one finished in the ordinary way during RunFor, after its full second.
        EXPECT_FALSE(other.IsActive());
    }
}

TEST_F(TweenTest, CancelAndClearStopWithoutCallbacks) {
    int completions = 0;
    float a = 0.0f;
    float b = 0.0f;
    TweenHandle first =
        Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnComplete([&] { ++completions; });
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).OnComplete([&] { ++completions; });
    Frame(0.5f);
    first.Cancel();
    // Kept to show that the cancelled tween writes nothing more, neither a further step nor its
    // final value.
    const float aWhenCancelled = a;
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    tweens.Clear();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    RunFor(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(a, aWhenCancelled);
    // Clearing stops the tween where it stood and does not jump to the end.
    EXPECT_LT(b, 1.0f);
}

// Cancelled between frames, tweens leave at once; the others run on in the order they started,
// and one started afterwards runs after them.
TEST_F(TweenTest, CancellingSomeLeavesTheOthersRunningInOrder) {
    std::vector<int> order;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 5; ++i) {
        handles.push_back(
            Tween::Value(0.0f, 1.0f, 1.0f, [&order, i](float) { order.push_back(i); }));
    }
    // All five run once before the cancelling, so the gaps are made among tweens already under
    // way.
    Frame();
    handles[3].Cancel();
    handles[1].Cancel();
    handles[1].Cancel();  // a second time changes nothing
    // The sixth handle has index 5, the same number its tween logs, so the loop below can match
    // handles to tweens.
    handles.push_back(Tween::Value(0.0f, 1.0f, 1.0f, [&order](float) { order.push_back(5); }));
    EXPECT_EQ(tweens.ActiveCount(), 4u);
    order.clear();
    Frame();
    // Just the second frame is logged here. Filling the gaps of 1 and 3 by moving the last tween
    // forward would save time but break this order.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 5}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(handles[static_cast<std::size_t>(i)].IsActive(), i != 1 && i != 3) << i;
    }
}

// The logged scale of 0 shows that the final value was written before the callback ran.
TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValueAndMayStartTheNextTween) {
    GameObject& object = MakeObject();
    std::vector<std::string> log;
    Tween::Scale(object, 0.0f, 0.25f).OnComplete([&] {
        log.push_back("shrunk at " + std::to_string(object.transform.localScale.x));
        // Started while the manager is still inside its update, so adding a tween there must not
        // upset the tweens being stepped.
        Tween::Scale(object, 2.0f, 0.25f).OnComplete([&] { log.push_back("grown"); });
        // With zero seconds the setter runs inside this call, so its entry comes before "grown",
        // which needs another 0.25 seconds of frames.
        Tween::Value(0.0f, 1.0f, 0.0f, [&](float) { log.push_back("instant inside callback"); });
    });
    RunFor(1.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"shrunk at 0.000000", "instant inside callback", "grown"}));
    EXPECT_EQ(object.transform.localScale, glm::vec3(2.0f));
}

TEST_F(TweenTest, ATweenMayCancelItselfFromItsSetter) {
    int calls = 0;
    TweenHandle handle;
    // The setter reaches the handle by reference, so it must first be called from a frame. Called
    // inside Value, it would cancel a handle not yet assigned, and the tween would run on.
    handle = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
        ++calls;
        handle.Cancel();
    });
    RunFor(1.0f);
    // About sixty more frames follow the cancelling, and none of them may call the setter again.
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PathTweenPassesThroughEveryControlPoint) {
    GameObject& object = MakeObject();
    const std::vector<glm::vec3> points = {glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 0.0f),
                                           glm::vec3(4.0f, 0.0f, 3.0f),
                                           glm::vec3(1.0f, -2.0f, 5.0f)};
    Tween::Path(object, points, 2.0f).SetEase(Ease::Linear);
    // Starts far above any distance on this path, so the first frame always replaces it.
    std::vector<float> nearest(points.size(), 1e9f);
    float longestStep = 0.0f;
    glm::vec3 previous = object.transform.GetPosition();
    // 2100 frames of one millisecond make 2.1 seconds, a little over the 2 seconds of the tween,
    // so its end is surely reached.
    for (int i = 0; i < 2100; ++i) {
        Frame(0.001f);
        const glm::vec3 position = object.transform.GetPosition();
        longestStep = std::max(longestStep, glm::length(position - previous));
        previous = position;
        for (std::size_t p = 0; p < points.size(); ++p) {
            nearest[p] = std::min(nearest[p], glm::length(position - points[p]));
        }
    }
    for (std::size_t p = 0; p < points.size(); ++p) {
        EXPECT_LT(nearest[p], 0.02f) << "control point " << p;
    }
    // The straight lines between the points add up to about 10.1 units, so 2000 frames move
    // roughly 0.005 each. The limit leaves room for the curve but not for a jump between segments.
    EXPECT_LT(longestStep, 0.02f);  // even speed, no jumps
    EXPECT_EQ(object.transform.GetPosition(), points.back());
}

TEST_F(TweenTest, PathTweenStartsWhereTheObjectStands) {
    GameObject& object = MakeObject();
    object.transform.localPosition = glm::vec3(-3.0f, 0.0f, 0.0f);
    Tween::Path(object, {glm::vec3(0.0f), glm::vec3(3.0f, 0.0f, 0.0f)}, 1.0f).SetEase(Ease::Linear);
    Frame(0.01f);
    // The way from -3 to 3 is 6 units in one second, so 0.01 seconds cover 0.06. Starting at the
    // first control point instead would put x near 0.
    EXPECT_NEAR(object.transform.GetPosition().x, -3.0f + 0.06f, 0.01f);
}

}  // namespace
