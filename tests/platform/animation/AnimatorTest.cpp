#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralMotions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    Animator& MakeAnimator() {
        scene.BeginBatch();
        object = &scene.CreateObject("spawner");
        Animator& animator = object->AddComponent<Animator>();
        scene.EndBatch();
        scene.RunStarts();
        return animator;
    }
    void Frame(float seconds = kFrame) {
        Time::Advance(seconds);
        scene.RunUpdates();
        scene.RunLateUpdates();
    }

    Scene scene;
    GameObject* object = nullptr;
};

TEST_F(AnimatorTest, ATriggerIsConsumedOnce) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.ConsumeTrigger("jump1"));
    animator.SetTrigger("jump1");
    animator.SetTrigger("jump1");  // setting twice still fires once
    EXPECT_TRUE(animator.IsTriggerSet("jump1"));
    EXPECT_FALSE(animator.ConsumeTrigger("midJump"));
    EXPECT_TRUE(animator.ConsumeTrigger("jump1"));
    EXPECT_FALSE(animator.ConsumeTrigger("jump1"));

    animator.SetTrigger("run");
    animator.ResetTrigger("run");
    EXPECT_FALSE(animator.ConsumeTrigger("run"));
}

TEST_F(AnimatorTest, BooleansAndIntegersRoundTrip) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.GetBool("Music"));
    EXPECT_EQ(animator.GetInteger("jumpAnim"), 0);
    struct Case {
        const char* name;
        int integer;
        bool flag;
    };
    const Case cases[] = {{"jumpAnim", 3, true}, {"jumpAnim", 0, false}, {"other", -7, true}};
    for (const Case& c : cases) {
        animator.SetInteger(c.name, c.integer);
        animator.SetBool(c.name, c.flag);
        EXPECT_EQ(animator.GetInteger(c.name), c.integer);
        EXPECT_EQ(animator.GetBool(c.name), c.flag);
    }
    EXPECT_EQ(animator.GetInteger("jumpAnim"), 0);
    EXPECT_EQ(animator.GetInteger("other"), -7);
    EXPECT_FALSE(animator.ConsumeTrigger("jumpAnim"));  // parameters of different kinds are apart
}

// An id names the same parameter as its name does, whichever way it was first made, and stays
// valid as more parameters join; ids of one kind never touch another kind.
TEST_F(AnimatorTest, AParameterByIdIsTheSameAsByName) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("jump1");
    animator.SetInteger("jumpAnim", 4);
    const Animator::ParameterId jump1 = animator.TriggerId("jump1");
    const Animator::ParameterId run = animator.TriggerId("run");  // made by asking for its id
    const Animator::ParameterId jumpAnim = animator.IntegerId("jumpAnim");
    const Animator::ParameterId music = animator.BoolId("Music");
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        animator.SetTrigger(name);
        animator.SetBool(name, true);
        animator.SetInteger(name, 9);
    }
    EXPECT_EQ(animator.TriggerId("jump1").index, jump1.index);
    EXPECT_EQ(animator.GetInteger(jumpAnim), 4);
    EXPECT_FALSE(animator.IsTriggerSet(run));
    EXPECT_FALSE(animator.GetBool(music));
    EXPECT_TRUE(animator.ConsumeTrigger(jump1));
    EXPECT_FALSE(animator.ConsumeTrigger("jump1"));
    animator.SetTrigger(run);
    EXPECT_TRUE(animator.IsTriggerSet("run"));
    animator.ResetTrigger(run);
    EXPECT_FALSE(animator.ConsumeTrigger("run"));
    animator.SetInteger(jumpAnim, -2);
    animator.SetBool(music, true);
    EXPECT_EQ(animator.GetInteger("jumpAnim"), -2);
    EXPECT_TRUE(animator.GetBool("Music"));
    EXPECT_FALSE(animator.GetBool("jumpAnim"));
    EXPECT_FALSE(animator.IsTriggerSet("Music"));
    // Coming back from the pool clears the triggers, whichever way they were set.
    animator.SetTrigger(jump1);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(animator.IsTriggerSet(jump1));
    EXPECT_EQ(animator.GetInteger(jumpAnim), -2);
}

TEST_F(AnimatorTest, MotionRunsInLateUpdateOnScaledTime) {
    Animator& animator = MakeAnimator();
    std::vector<float> steps;
    animator.motion = [&](Animator& self, float dt) {
        steps.push_back(dt);
        if (self.ConsumeTrigger("jump1")) {
            self.Play("jump");
        }
    };
    animator.speed = 2.0f;
    Frame(0.1f);
    EXPECT_NEAR(animator.stateTime, 0.2f, 1e-6f);
    animator.SetTrigger("jump1");
    Frame(0.1f);
    EXPECT_EQ(animator.GetCurrentState(), "jump");
    EXPECT_EQ(animator.stateTime, 0.0f);
    Time::timeScale = 0.0f;
    Frame(0.1f);
    EXPECT_EQ(animator.stateTime, 0.0f);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 0.2f, 1e-6f);
    EXPECT_EQ(steps[2], 0.0f);
}

// A motion keeps running frame after frame, and one that replaces itself, or clears itself, while
// it runs has the last word.
TEST_F(AnimatorTest, AMotionThatReplacesItselfWhileRunningIsReplaced) {
    Animator& animator = MakeAnimator();
    std::vector<std::string> ran;
    animator.motion = [&](Animator& self, float) {
        ran.push_back("first");
        if (ran.size() == 2) {
            self.motion = [&](Animator& again, float) {
                ran.push_back("second");
                again.motion = nullptr;
            };
        }
    };
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "second"}));
    EXPECT_FALSE(animator.motion);
}

// Small motions are kept in the field itself and others in a std::function: a motion that
// replaces itself while it runs, from either kind to either kind, runs the new one from the next
// frame on, with its own state, and copies keep theirs.
TEST_F(AnimatorTest, AMotionReplacedWhileRunningRunsTheNewOneWhicheverWayEachIsHeld) {
    Animator& animator = MakeAnimator();
    std::vector<std::string> ran;
    // Counts its own runs in its state; a name in a std::string keeps it out of the field.
    auto small = [&ran](int tag) {
        return [&ran, tag, runs = 0](Animator&, float) mutable {
            ran.push_back(std::to_string(tag) + ":" + std::to_string(++runs));
        };
    };
    auto large = [&ran](std::string tag) {
        return [&ran, tag, runs = 0](Animator&, float) mutable {
            ran.push_back(tag + ":" + std::to_string(++runs));
        };
    };
    static_assert(Animator::Motion::IsHeldInline<decltype(small(0))>);
    static_assert(!Animator::Motion::IsHeldInline<decltype(large(""))>);
    struct Case {
        bool isFirstSmall;
        bool isSecondSmall;
    };
    for (const Case c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        ran.clear();
        Animator::Motion second =
            c.isSecondSmall ? Animator::Motion(small(2)) : Animator::Motion(large("2"));
        Animator::Motion first =
            c.isFirstSmall ? Animator::Motion(small(1)) : Animator::Motion(large("1"));
        animator.motion = [first, second, frames = 0](Animator& self, float dt) mutable {
            first(self, dt);
            if (++frames == 2) {
                self.motion = second;
            }
        };
        Animator::Motion kept = animator.motion;  // a copy before any run keeps its own state
        for (int i = 0; i < 4; ++i) {
            Frame();
        }
        kept(animator, kFrame);
        EXPECT_EQ(ran, (std::vector<std::string>{"1:1", "1:2", "2:1", "2:2", "1:1"}))
            << c.isFirstSmall << c.isSecondSmall;
    }
}

// While a motion runs, its field still looks set, and what it reads there (a call, a copy) does
// nothing; a copy taken then stays harmless after the run, and the motion itself keeps running.
TEST_F(AnimatorTest, AMotionRunningSeesItsFieldSetAndRunsNothingThroughIt) {
    Animator& animator = MakeAnimator();
    int runs = 0;
    std::vector<bool> looksSet;
    Animator::Motion copy;
    animator.motion = [&](Animator& self, float dt) {
        ++runs;
        looksSet.push_back(static_cast<bool>(self.motion));
        self.motion(self, dt);  // would recurse if it ran the motion
        if (runs == 1) {
            copy = self.motion;
        }
    };
    Frame();
    Frame();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(looksSet, (std::vector<bool>{true, true}));
    ASSERT_TRUE(copy);
    copy(animator, kFrame);
    EXPECT_EQ(runs, 2) << "the copy taken mid-run does nothing";
    EXPECT_TRUE(animator.motion);
}

TEST_F(AnimatorTest, ComingBackFromThePoolClearsTriggersAndEntersTheDefaultState) {
    Animator& animator = MakeAnimator();
    animator.defaultState = "run";
    animator.SetTrigger("jump1");
    animator.SetInteger("jumpAnim", 4);
    animator.Play("flip");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(animator.ConsumeTrigger("jump1"));
    EXPECT_EQ(animator.GetCurrentState(), "run");
    EXPECT_EQ(animator.GetInteger("jumpAnim"), 4);
}

TEST_F(AnimatorTest, BulgeSwellsOnItsTriggerAndSettlesBackExactly) {
    Animator& animator = MakeAnimator();
    object->transform.localScale = glm::vec3(2.0f);
    animator.motion = Motions::Bulge(*object);
    Frame();
    EXPECT_EQ(object->transform.localScale, glm::vec3(2.0f));  // nothing without the trigger

    animator.SetTrigger("bulge");
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        largest = std::max(largest, object->transform.localScale.x);
    }
    EXPECT_NEAR(largest, 2.6f, 0.02f);
    EXPECT_EQ(object->transform.localScale, glm::vec3(2.0f));
}

// An idle bulge skips reading its trigger while no trigger was set: every trigger set after its
// last read still starts it, and one cleared before it ran does not.
TEST_F(AnimatorTest, BulgeAnswersEveryTriggerSetSinceItLastLooked) {
    Animator& animator = MakeAnimator();
    animator.motion = Motions::Bulge(*object);
    const auto bulgesNext = [&] {
        Frame();
        const bool grew = object->transform.localScale.x > 1.0f;
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
        EXPECT_EQ(object->transform.localScale, glm::vec3(1.0f));
        return grew;
    };
    animator.SetTrigger("bulge");
    EXPECT_TRUE(bulgesNext());
    EXPECT_FALSE(bulgesNext()) << "idle";
    animator.SetTrigger("other");
    EXPECT_FALSE(bulgesNext()) << "another trigger";
    animator.SetTrigger("bulge");
    EXPECT_TRUE(bulgesNext()) << "a second time";
    animator.SetTrigger("bulge");
    animator.ResetTrigger("bulge");
    EXPECT_FALSE(bulgesNext()) << "reset before it ran";
    animator.SetTrigger("bulge");
    EXPECT_TRUE(bulgesNext()) << "after a reset";
}

TEST_F(AnimatorTest, PopShrinksToNothingAndANewLifeRestoresTheScale) {
    Animator& animator = MakeAnimator();
    animator.motion = Motions::Pop(*object);
    animator.SetTrigger("pop");
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        largest = std::max(largest, object->transform.localScale.x);
    }
    EXPECT_GT(largest, 1.1f);
    EXPECT_EQ(object->transform.localScale, glm::vec3(0.0f));
    object->SetActive(false);
    object->SetActive(true);
    Frame();
    EXPECT_EQ(object->transform.localScale, glm::vec3(1.0f));
}

TEST_F(AnimatorTest, PulseBreathesAroundTheRestScale) {
    Animator& animator = MakeAnimator();
    animator.motion = Motions::Combine({Motions::Pulse(*object, 0.1f, 1.0f)});
    float smallest = 10.0f;
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        smallest = std::min(smallest, object->transform.localScale.y);
        largest = std::max(largest, object->transform.localScale.y);
    }
    EXPECT_NEAR(largest, 1.1f, 0.005f);
    EXPECT_NEAR(smallest, 0.9f, 0.005f);
}

}  // namespace
