#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/pool/ObjectPool.h"

namespace {

// Records every hook it receives into a shared log, prefixed with its object's name.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& sink) : log(&sink) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { log->push_back(GetGameObject().name + "." + hook); }
    std::vector<std::string>* log;
};

class Ticker : public Component {
public:
    int delayedCalls = 0;
    std::vector<double> resumedAt;

    void Ping() { ++delayedCalls; }
    Sequence WaitTwice() {
        co_await WaitForSeconds(0.5f);
        resumedAt.push_back(Time::time);
        co_await WaitForSeconds(1.0f);
        resumedAt.push_back(Time::time);
    }

protected:
    const InvokeTable* GetInvokeTable() const override {
        static const InvokeTable table = MakeInvokeTable<Ticker>({{"Ping", &Ticker::Ping}});
        return &table;
    }
};

void Frame(Scene& scene, float dt = 1.0f / 60.0f) {
    Time::Advance(dt);
    scene.RunStarts();
    scene.RunUpdates();
    scene.RunSequences();
    scene.RunLateUpdates();
    scene.FlushDestroyed();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    std::vector<std::string> log;
};

TEST_F(SceneTest, EveryObjectOfABatchPassesEachPhaseBeforeTheNext) {
    Scene scene;
    scene.BeginBatch();
    scene.CreateObject("a").AddComponent<Recorder>(log);
    scene.CreateObject("b").AddComponent<Recorder>(log);
    scene.EndBatch();
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable",
                                             "a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, ObjectCreatedDuringPlayGetsTheSameHooksInOrder) {
    Scene scene;
    Frame(scene);
    GameObject& later = scene.Instantiate(
        [&](Scene& s) -> GameObject& {
            GameObject& o = s.CreateObject("late");
            o.AddComponent<Recorder>(log);
            return o;
        },
        {}, {1, 0, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frame(scene);
    EXPECT_EQ(log.back(), "late.Update");
    EXPECT_EQ(log[2], "late.Start");
    (void)later;
}

TEST_F(SceneTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    Scene scene;
    scene.BeginBatch();
    GameObject& parent = scene.CreateObject("p");
    scene.CreateObject("c", &parent.transform).AddComponent<Recorder>(log);
    scene.EndBatch();
    log.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneTest, InactiveObjectIsAwokenOnlyWhenFirstActivated) {
    Scene scene;
    scene.BeginBatch();
    GameObject& sleeper = scene.CreateObject("s");
    sleeper.AddComponent<Recorder>(log);
    sleeper.SetActive(false);
    scene.EndBatch();
    EXPECT_TRUE(log.empty());
    sleeper.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Scene scene;
    GameObject& doomed = scene.CreateObject("d");
    doomed.AddComponent<Recorder>(log);
    const ObjectHandle handle = doomed.GetHandle();
    scene.Destroy(doomed);
    EXPECT_TRUE(handle);  // still there until the flush
    Frame(scene);
    EXPECT_FALSE(handle);
    EXPECT_EQ(log.back(), "d.OnDestroy");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ReloadKeepsTheSurvivorAndRebuildsTheRest) {
    Scene scene;
    int builds = 0;
    auto builder = [&](Scene& s) {
        ++builds;
        s.CreateObject("level").AddComponent<Recorder>(log);
    };
    scene.BeginBatch();
    builder(scene);
    GameObject& keeper = scene.CreateObject("keeper");
    keeper.AddComponent<Recorder>(log);
    keeper.MarkToSurvive();
    scene.EndBatch();
    const ObjectHandle oldLevel = scene.Find("level")->GetHandle();
    const ObjectHandle keeperHandle = keeper.GetHandle();
    Frame(scene);
    log.clear();

    scene.Reload(builder);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldLevel);
    EXPECT_TRUE(keeperHandle);
    EXPECT_NE(scene.Find("level"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"level.OnDisable", "level.OnDestroy", "level.Awake",
                                             "level.OnEnable"}));
}

TEST_F(SceneTest, TimeScaleZeroFreezesSequencesAndDelayedCallsAndTheyResumeWhereTheyStood) {
    Scene scene;
    Ticker& ticker = scene.CreateObject("t").AddComponent<Ticker>();
    ticker.StartSequence(ticker.WaitTwice());
    ticker.Invoke("Ping", 0.75f);
    for (int i = 0; i < 30; ++i) {
        Frame(scene);  // 0.5 s: the first wait ends
    }
    ASSERT_EQ(ticker.resumedAt.size(), 1u);
    Time::timeScale = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Frame(scene);  // ten real seconds of pause
    }
    EXPECT_EQ(ticker.resumedAt.size(), 1u);
    EXPECT_EQ(ticker.delayedCalls, 0);
    Time::timeScale = 1.0f;
    for (int i = 0; i < 15; ++i) {
        Frame(scene);
    }
    EXPECT_EQ(ticker.delayedCalls, 1);  // 0.75 s of game time
    for (int i = 0; i < 45; ++i) {
        Frame(scene);
    }
    ASSERT_EQ(ticker.resumedAt.size(), 2u);
    EXPECT_NEAR(ticker.resumedAt[1], 1.5, 1e-6);
}

TEST_F(SceneTest, DisablingTheOwnerEndsItsSequences) {
    Scene scene;
    Ticker& ticker = scene.CreateObject("t").AddComponent<Ticker>();
    ticker.StartSequence(ticker.WaitTwice());
    EXPECT_EQ(ticker.RunningSequenceCount(), 1u);
    ticker.GetGameObject().SetActive(false);
    ticker.GetGameObject().SetActive(true);
    for (int i = 0; i < 120; ++i) {
        Frame(scene);
    }
    EXPECT_TRUE(ticker.resumedAt.empty());
}

TEST_F(SceneTest, PooledObjectRunsItsEnableHookEachTimeItIsTakenOut) {
    Scene scene;
    ObjectPool pool;
    pool.SetScene(&scene);
    pool.RegisterTemplate("Drop", [&](Scene& s) -> GameObject& {
        GameObject& o = s.CreateObject("drop");
        o.AddComponent<Recorder>(log);
        return o;
    });
    GameObject* first = pool.Spawn("Drop", {1, 2, 3}, {1, 0, 0, 0});
    ASSERT_NE(first, nullptr);
    const ObjectHandle firstLife = first->GetHandle();
    pool.Despawn(*first);
    pool.Despawn(*first);  // a second return is ignored
    GameObject* second = pool.Spawn("Drop", {4, 5, 6}, {1, 0, 0, 0});
    EXPECT_EQ(first, second);  // reused
    EXPECT_FALSE(firstLife);   // an old reference sees that life is over
    EXPECT_EQ(second->transform.GetPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"drop.Awake", "drop.OnEnable", "drop.OnDisable",
                                             "drop.OnEnable"}));
    EXPECT_EQ(pool.CountSpawned("Drop"), 1u);
    EXPECT_EQ(pool.Spawn("Missing", {}, {1, 0, 0, 0}), nullptr);
}

// Each return is heard once, when the object is already back: inactive, and its old handles
// ended. A second return of the same life, or an object the pool did not make, is not heard.
TEST_F(SceneTest, ThePoolAnnouncesEachReturnOnceTheObjectIsBack) {
    Scene scene;
    ObjectPool pool;
    pool.SetScene(&scene);
    pool.RegisterTemplate("Drop", [](Scene& s) -> GameObject& { return s.CreateObject("drop"); });
    std::vector<GameObject*> heard;
    bool wasBackWhenHeard = true;
    ObjectHandle lastLife;
    pool.OnReturned.Join([&](GameObject& object) {
        heard.push_back(&object);
        wasBackWhenHeard =
            wasBackWhenHeard && !object.IsActiveSelf() && !lastLife && !pool.IsSpawned(object);
    });
    GameObject* first = pool.Spawn("Drop", {}, {1, 0, 0, 0});
    GameObject* second = pool.Spawn("Drop", {}, {1, 0, 0, 0});
    lastLife = second->GetHandle();
    pool.Despawn(*second);
    pool.Despawn(*second);
    lastLife = first->GetHandle();
    pool.Despawn(*first);
    GameObject& stranger = scene.CreateObject("stranger");
    pool.Despawn(stranger);
    EXPECT_EQ(heard, (std::vector<GameObject*>{second, first}));
    EXPECT_TRUE(wasBackWhenHeard);
}

// Returned in any order, with the pool's list swept underneath: what is still out keeps the order
// it came out in, and one destroyed while out is out no more.
TEST_F(SceneTest, ThePoolKnowsWhatIsOutInTheOrderItCameOut) {
    Scene scene;
    ObjectPool pool;
    pool.SetScene(&scene);
    pool.RegisterTemplate("Drop", [](Scene& s) -> GameObject& { return s.CreateObject("drop"); });
    std::vector<GameObject*> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(pool.Spawn("Drop", {static_cast<float>(i), 0, 0}, {1, 0, 0, 0}));
    }
    for (const int i : {6, 1, 3, 4, 1}) {
        pool.Despawn(*out[static_cast<std::size_t>(i)]);
    }
    scene.Destroy(*out[7]);
    scene.FlushDestroyed();
    GameObject* again = pool.Spawn("Drop", {9, 0, 0}, {1, 0, 0, 0});
    EXPECT_EQ(again, out[4]) << "the last one returned comes out first";
    EXPECT_EQ(pool.GetSpawned("Drop"), (std::vector<GameObject*>{out[0], out[2], out[5], again}));
    EXPECT_EQ(pool.CountSpawned("Drop"), 4u);
    for (const int i : {0, 2, 5}) {
        EXPECT_TRUE(pool.IsSpawned(*out[static_cast<std::size_t>(i)])) << i;
    }
    for (const int i : {1, 3, 6}) {
        EXPECT_FALSE(pool.IsSpawned(*out[static_cast<std::size_t>(i)])) << i;
    }
}

TEST_F(SceneTest, EveryDoomedObjectIsDisabledBeforeAnyIsDestroyedSoListenersCanLeaveSafely) {
    struct Path : Component {
        bool isDestroyed = false;
        void OnDestroy() override { isDestroyed = true; }
    };
    struct Runner : Component {
        Path* path = nullptr;
        bool sawLivePathOnDisable = false;
        void OnDisable() override { sawLivePathOnDisable = !path->isDestroyed; }
    };
    // On the heap: it outlives the scene, whose probe writes it.
    auto sawLivePath = std::make_unique<bool>(false);
    auto scene = std::make_unique<Scene>();
    // The path is created first, so a root-by-root teardown would destroy it first.
    Path& path = scene->CreateObject("path").AddComponent<Path>();
    Runner& runner = scene->CreateObject("runner").AddComponent<Runner>();
    runner.path = &path;
    struct Probe : Component {
        Runner* runner = nullptr;
        bool* out = nullptr;
        void OnDestroy() override { *out = runner->sawLivePathOnDisable; }
    };
    Probe& probe = scene->CreateObject("probe").AddComponent<Probe>();
    probe.runner = &runner;
    probe.out = sawLivePath.get();
    scene.reset();
    EXPECT_TRUE(*sawLivePath);
}

// The passes visit only what is active, in the order the components were made, however they came
// and went; one switched on or off mid-pass ahead of the pass counts this very frame, as does a
// class that has only one of the two hooks.
TEST_F(SceneTest, PassesVisitActiveComponentsInTheOrderTheyWereMadeWhateverTheOrderTheyCameBack) {
    struct Runner : Component {
        std::vector<std::string>* out = nullptr;
        std::function<void()> onUpdate;
        void Update() override {
            out->push_back(GetGameObject().name);
            if (onUpdate) {
                onUpdate();
            }
        }
    };
    struct Late : Component {
        std::vector<std::string>* out = nullptr;
        void LateUpdate() override { out->push_back("late " + GetGameObject().name); }
    };
    Scene scene;
    std::vector<GameObject*> objects;
    std::vector<Runner*> runners;
    scene.BeginBatch();
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        objects.push_back(&scene.CreateObject(name));
        runners.push_back(&objects.back()->AddComponent<Runner>());
        runners.back()->out = &log;
    }
    objects[2]->AddComponent<Late>().out = &log;
    scene.EndBatch();
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "late c"}));

    objects[1]->SetActive(false);
    objects[3]->SetActive(false);
    runners[4]->SetEnabled(false);
    objects[2]->SetActive(false);
    objects[3]->SetActive(true);  // back in a different order from the one they left in
    objects[1]->SetActive(true);
    // Mid-pass, "b" brings "e" back and sends "d" and "a" away: "e" runs now, "d" does not, and
    // "a" has had its turn.
    runners[1]->onUpdate = [&] {
        runners[4]->SetEnabled(true);
        objects[3]->SetActive(false);
        objects[0]->SetActive(false);
        runners[1]->onUpdate = nullptr;
    };
    log.clear();
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "e", "f"}));
    objects[2]->SetActive(true);
    log.clear();
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "e", "f", "late c"}));
}

// A crowd's pass asks for components ahead of their turn; what it visits is still exactly what is
// active when its turn comes: ones sent away just ahead are skipped, one brought back ahead runs,
// and one brought back behind waits for the next frame.
TEST_F(SceneTest, ACrowdsPassVisitsWhatIsActiveWhenItsTurnComes) {
    struct Runner : Component {
        std::vector<int>* out = nullptr;
        int index = 0;
        std::function<void()> onUpdate;
        void Update() override {
            out->push_back(index);
            if (onUpdate) {
                auto once = std::move(onUpdate);
                onUpdate = nullptr;
                once();
            }
        }
    };
    constexpr int Count = 1500;  // well past what a small pass holds
    Scene scene;
    std::vector<int> visited;
    std::vector<GameObject*> objects;
    std::vector<Runner*> runners;
    scene.BeginBatch();
    for (int i = 0; i < Count; ++i) {
        objects.push_back(&scene.CreateObject("runner"));
        runners.push_back(&objects.back()->AddComponent<Runner>());
        runners.back()->out = &visited;
        runners.back()->index = i;
    }
    scene.EndBatch();
    Frame(scene);
    ASSERT_EQ(visited.size(), static_cast<std::size_t>(Count));
    runners[50]->SetEnabled(false);
    objects[140]->SetActive(false);
    runners[100]->onUpdate = [&] {
        for (int i = 101; i <= 120; ++i) {
            objects[static_cast<std::size_t>(i)]->SetActive(false);
        }
        runners[50]->SetEnabled(true);
        objects[140]->SetActive(true);
    };
    visited.clear();
    Frame(scene);
    std::vector<int> expected;
    for (int i = 0; i < Count; ++i) {
        if (i != 50 && (i < 101 || i > 120)) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(visited, expected);
    visited.clear();
    Frame(scene);
    expected.insert(expected.begin() + 50, 50);
    EXPECT_EQ(visited, expected);
}

// A sleeping component keeps its place in the Update pass: woken by one ahead of it, it runs in
// the same pass; woken by one behind it, from the next; a sleeper that is disabled and enabled
// again stays asleep until woken.
TEST_F(SceneTest, ASleeperSkipsTheUpdatePassAndWokenRunsInItsOldPlace) {
    struct Sleeper : Component {
        std::vector<std::string>* out = nullptr;
        std::function<void()> onUpdate;
        void Sleep(bool asleep) { SetUpdateAsleep(asleep); }
        void Update() override {
            out->push_back(GetGameObject().name);
            if (onUpdate) {
                auto once = std::move(onUpdate);
                onUpdate = nullptr;
                once();
            }
        }
    };
    Scene scene;
    std::vector<Sleeper*> s;
    scene.BeginBatch();
    for (const char* name : {"a", "b", "c", "d"}) {
        s.push_back(&scene.CreateObject(name).AddComponent<Sleeper>());
        s.back()->out = &log;
    }
    scene.EndBatch();
    Frame(scene);
    s[1]->Sleep(true);
    s[2]->onUpdate = [&] { s[2]->Sleep(true); };  // sends itself to sleep from its own Update
    log.clear();
    Frame(scene);
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d", "a", "d"}));

    struct Case {
        const char* name;
        int waker;  // wakes both sleepers from its Update
        std::vector<std::string> thisFrame;
    };
    const Case cases[] = {
        {"woken ahead of them", 0, {"a", "b", "c", "d"}},
        {"woken between them", 1, {"a", "b", "c", "d"}},
        {"woken behind them", 3, {"a", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s[1]->Sleep(true);
        s[2]->Sleep(true);
        if (c.waker == 1) {
            s[1]->Sleep(false);  // "b" runs and wakes "c"
        }
        s[c.waker]->onUpdate = [&] {
            s[1]->Sleep(false);
            s[2]->Sleep(false);
        };
        log.clear();
        Frame(scene);
        EXPECT_EQ(log, c.thisFrame);
        log.clear();
        Frame(scene);
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    }

    s[1]->Sleep(true);
    s[1]->GetGameObject().SetActive(false);
    s[1]->GetGameObject().SetActive(true);
    scene.Destroy(s[0]->GetGameObject());  // the flush renumbers the slots
    log.clear();
    Frame(scene);
    Frame(scene);
    s[1]->Sleep(false);
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d", "c", "d", "b", "c", "d"}));
}

// Far apart, in different words of the pass's bits and in different groups of words, the
// sleepers follow the same rule: one woken ahead of the waker runs in this pass, wherever it is,
// and one sent to sleep ahead of it does not, while calls that change nothing leave the rest of
// the pass as it was read.
TEST_F(SceneTest, WakingAndSleepingFarAheadInThePassCountsThisVeryFrame) {
    struct Sleeper : Component {
        std::vector<std::string>* out = nullptr;
        std::function<void()> onUpdate;
        void Sleep(bool asleep) { SetUpdateAsleep(asleep); }
        void Update() override {
            out->push_back(GetGameObject().name);
            if (onUpdate) {
                onUpdate();
            }
        }
    };
    // Past one group of 64 words of 64 slots, so the walk crosses words and groups.
    constexpr int Count = 64 * 64 + 130;
    Scene scene;
    std::vector<Sleeper*> s;
    scene.BeginBatch();
    for (int i = 0; i < Count; ++i) {
        s.push_back(&scene.CreateObject(std::to_string(i)).AddComponent<Sleeper>());
        s.back()->out = &log;
    }
    scene.EndBatch();
    Frame(scene);

    struct Case {
        const char* name;
        std::vector<int> awake;
        int waker;
        std::vector<int> wake;
        std::vector<int> sleep;
        std::vector<std::string> thisFrame;
    };
    const Case cases[] = {
        {"nothing written", {0, 70, 4095, 4100}, 0, {}, {}, {"0", "70", "4095", "4100"}},
        {"woken in later words",
         {0, 3000, 4100},
         0,
         {65, 4000},
         {},
         {"0", "65", "3000", "4000", "4100"}},
        {"woken between words of the next group",
         {4096, 4224},
         4096,
         {4170},
         {},
         {"4096", "4170", "4224"}},
        {"sent to sleep ahead", {0, 70, 4095, 4100}, 0, {}, {70, 4100}, {"0", "4095"}},
        {"woken behind, in an earlier word",
         {0, 130, 4100},
         130,
         {64, 3},
         {},
         {"0", "130", "4100"}},
        {"woken in its own word, ahead", {1, 4101}, 1, {2, 63}, {4101}, {"1", "2", "63"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Sleeper* sleeper : s) {
            sleeper->Sleep(true);
            sleeper->onUpdate = nullptr;
        }
        for (int i : c.awake) {
            s[i]->Sleep(false);
        }
        s[c.waker]->onUpdate = [&] {
            for (int i : c.wake) {
                s[i]->Sleep(false);
            }
            for (int i : c.sleep) {
                s[i]->Sleep(true);
            }
            s[c.waker]->onUpdate = nullptr;
        };
        log.clear();
        Frame(scene);
        EXPECT_EQ(log, c.thisFrame);
    }
}

// A scene that presents no frames leaves its presentation-only components out of Update and
// LateUpdate (they still start, and are enabled and disabled), and they run in their old places
// again when it presents; a component marked or unmarked on the way follows at once.
TEST_F(SceneTest, PresentationOnlyComponentsSitOutWhileNothingIsPresented) {
    struct Shown : Component {
        std::vector<std::string>* out = nullptr;
        void Note(const char* hook) { out->push_back(GetGameObject().name + "." + hook); }
        void OnEnable() override { Note("OnEnable"); }
        void OnDisable() override { Note("OnDisable"); }
        void Start() override { Note("Start"); }
        void Update() override { Note("U"); }
        void LateUpdate() override { Note("L"); }
    };
    Scene scene;
    std::vector<Shown*> s;
    scene.BeginBatch();
    for (const char* name : {"a", "b", "c", "d"}) {
        s.push_back(&scene.CreateObject(name).AddComponent<Shown>());
        s.back()->out = &log;
    }
    s[1]->SetPresentationOnly(true);
    s[3]->SetPresentationOnly(true);
    scene.EndBatch();
    EXPECT_TRUE(scene.IsPresenting());
    Frame(scene);
    log.clear();
    Frame(scene);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.U", "b.U", "c.U", "d.U", "a.L", "b.L", "c.L", "d.L"}));

    scene.SetPresenting(false);
    log.clear();
    Frame(scene);
    s[1]->GetGameObject().SetActive(false);
    s[1]->GetGameObject().SetActive(true);
    scene.BeginBatch();
    Shown& late = scene.CreateObject("e").AddComponent<Shown>();
    late.out = &log;
    late.SetPresentationOnly(true);
    scene.EndBatch();
    Frame(scene);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.U", "c.U", "a.L", "c.L", "b.OnDisable", "b.OnEnable",
                                        "e.OnEnable", "e.Start", "a.U", "c.U", "a.L", "c.L"}));

    s[3]->SetPresentationOnly(false);
    scene.Destroy(s[0]->GetGameObject());  // the flush renumbers the slots
    log.clear();
    Frame(scene);
    Frame(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a.U", "c.U", "d.U", "a.L", "c.L", "d.L",
                                             "a.OnDisable", "c.U", "d.U", "c.L", "d.L"}));

    scene.SetPresenting(true);
    log.clear();
    Frame(scene);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b.U", "c.U", "d.U", "e.U", "b.L", "c.L", "d.L", "e.L"}));
}

TEST(InputTest, TapBeginsInOneFrameAndEndsInTheNext) {
    Input::Reset();
    Input::PressFinger(0, {10, 20});
    Input::ReleaseFinger(0);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::PressKey(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

}  // namespace
