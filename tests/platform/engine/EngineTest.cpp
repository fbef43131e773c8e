/*
 * Steps a whole engine by fixed frames and checks two timing rules: a time scale of zero holds
 * sequences, delayed calls and tweens in place, and a scene load asked for inside a frame waits
 * until that frame ends. Small components record what reaches them. Time and Input are global, so
 * the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"

namespace {

class Waiter : public Component {
public:
    bool hasResumed = false;
    int delayedCalls = 0;
    void Ping() { ++delayedCalls; }
    Sequence WaitOneSecond() {
        co_await WaitForSeconds(1.0f);
        hasResumed = true;
    }

protected:
    const InvokeTable* GetInvokeTable() const override {
        // Built once and shared by all Waiters; Invoke finds Ping by this string, so the two must
        // match.
        static const InvokeTable table = MakeInvokeTable<Waiter>({{"Ping", &Waiter::Ping}});
        return &table;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
    }
    void TearDown() override { Time::Reset(); }
    void Run(Engine& engine, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0f / 60.0f);
        }
    }
};

TEST_F(EngineTest, PauseFreezesSequenceDelayedCallAndTweenAndTheyResumeWhereTheyStood) {
    Engine engine;
    Waiter* waiter = nullptr;
    engine.LoadScene(
        [&](Scene& scene) { waiter = &scene.CreateObject("w").AddComponent<Waiter>(); });
    waiter->StartSequence(waiter->WaitOneSecond());
    waiter->Invoke("Ping", 1.0f);
    GameObject& target = waiter->GetGameObject();
    Tween::MoveLocal(target, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);

    // Thirty frames of 1/60 second make 0.5 seconds, so the linear move to 10 stands near 5.
    Run(engine, 30);  // half way
    const float halfWay = target.transform.localPosition.x;
    EXPECT_NEAR(halfWay, 5.0f, 0.2f);

    Time::timeScale = 0.0f;
    // Five seconds of frames, far more than the half second each of the three still needs.
    Run(engine, 300);
    EXPECT_FALSE(waiter->hasResumed);
    EXPECT_EQ(waiter->delayedCalls, 0);
    EXPECT_FLOAT_EQ(target.transform.localPosition.x, halfWay);

    Time::timeScale = 1.0f;
    // One frame more than the missing thirty, to absorb rounding in the summed steps.
    Run(engine, 31);
    EXPECT_TRUE(waiter->hasResumed);
    EXPECT_EQ(waiter->delayedCalls, 1);
    EXPECT_FLOAT_EQ(target.transform.localPosition.x, 10.0f);
}

TEST_F(EngineTest, ReloadRequestedDuringAFrameHappensAtItsEnd) {
    Engine engine;
    int builds = 0;
    Scene::Builder builder = [&](Scene& scene) {
        ++builds;
        scene.CreateObject("level");
    };
    engine.LoadScene(builder);
    GameObject& keeper = engine.GetScene().CreateObject("keeper");
    keeper.MarkToSurvive();
    // The handle turns false once its object is destroyed, which proves the old level was
    // replaced.
    const ObjectHandle oldLevel = engine.GetScene().Find("level")->GetHandle();

    class Reloader : public Component {
    public:
        Scene::Builder* next = nullptr;
        bool hasAsked = false;
        void Update() override {
            // The keeper survives the reload, so without this flag it would ask again on later
            // frames.
            if (!hasAsked) {
                hasAsked = true;
                Engine::Get().LoadScene(*next);
                EXPECT_TRUE(Engine::Get().IsReloadPending());
            }
        }
    };
    keeper.AddComponent<Reloader>().next = &builder;
    Run(engine, 1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(engine.GetScene().Find("keeper"), &keeper);
    EXPECT_FALSE(engine.IsReloadPending());
}

}  // namespace
