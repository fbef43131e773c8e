/*
 * Pins down the order and lifetime rules of events: listeners run in the order they joined, may
 * join or leave in the middle of a raise, and may outlive the event they joined. Most tests append
 * to a list from the listeners and compare it with the exact expected sequence. The last part does
 * the same through components, whose listening follows their being enabled, on two global events
 * that must end with no listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

TEST(Event, RaisingWithNoListenerDoesNothing) {
    Event<int> event;
    event.Raise(3);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenersRunInJoinOrderWithTheArguments) {
    Event<int, float> event;
    std::vector<int> calls;
    event.Join([&](int a, float b) { calls.push_back(a * 10 + static_cast<int>(b)); });
    const Subscription second = event.Subscribe([&](int a, float) { calls.push_back(-a); });
    event.Join([&](int a, float) { calls.push_back(a); });
    // The three listeners turn 4 and 2 into 4 * 10 + 2 = 42, then -4, then 4, so the list shows
    // both the order and the arguments.
    event.Raise(4, 2.0f);
    EXPECT_EQ(calls, (std::vector<int>{42, -4, 4}));
}

TEST(Event, ListenerLeavingDuringRaiseStopsItsOwnAndLaterCallsOnly) {
    Event<> event;
    std::vector<int> calls;
    // Declared before the first listener, which captures it by reference; it is filled in only
    // below, before anything is raised.
    Subscription second;
    Subscription first = event.Subscribe([&] {
        calls.push_back(1);
        second.Leave();  // a later listener leaves before its turn: it must not run
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    Subscription third;
    third = event.Subscribe([&] {
        calls.push_back(3);
        third.Leave();  // a listener leaves itself
    });
    // The first raise logs 1, skips the second listener and logs 3, after which the third is gone
    // too. The second raise logs only 1.
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(event.ListenerCount(), 1u);
    first.Leave();
    first.Leave();  // leaving twice is harmless
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenerJoiningDuringRaiseRunsFromTheNextRaise) {
    Event<> event;
    int lateCalls = 0;
    bool hasJoined = false;
    // Many joins inside one raise force the list to grow while it is being walked.
    event.Join([&] {
        // Without this guard the second raise would add another 64 listeners, and the count would
        // no longer show when the first ones began to run.
        if (!hasJoined) {
            hasJoined = true;
            for (int i = 0; i < 64; ++i) {
                event.Join([&] { ++lateCalls; });
            }
        }
    });
    event.Raise();
    EXPECT_EQ(lateCalls, 0);
    event.Raise();
    EXPECT_EQ(lateCalls, 64);
}

TEST(Event, MemberFunctionListener) {
    struct Counter {
        int total = 0;
        void Add(int n) { total += n; }
    } counter;
    Event<int> event;
    // The event calls through this pointer, so the counter has to outlive the subscription. Only
    // the first raise counts, as the second comes after leaving.
    Subscription subscription = event.Subscribe(&counter, &Counter::Add);
    event.Raise(5);
    subscription.Leave();
    event.Raise(5);
    EXPECT_EQ(counter.total, 5);
}

// Many leaving in any order, with the list swept underneath them: those left keep their order.
TEST(Event, LeavingManyInAnyOrderKeepsTheOthersInJoinOrder) {
    Event<> event;
    std::vector<int> calls;
    std::vector<Subscription> subscriptions;
    for (int i = 0; i < 100; ++i) {
        subscriptions.push_back(event.Subscribe([&calls, i] { calls.push_back(i); }));
    }
    std::vector<int> expected;
    for (int i = 99; i >= 0; --i) {
        // Multiples of three stay, 34 of the hundred, while 66 leave from the back to the front.
        // Number 50 is among those that left, so its slot is free to be joined again below.
        if (i % 3 != 0) {
            subscriptions[static_cast<std::size_t>(i)].Leave();
        }
    }
    for (int i = 0; i < 100; i += 3) {
        expected.push_back(i);
    }
    // Joining again goes to the end, as a droplet taken out of the pool again does.
    subscriptions[50] = event.Subscribe([&calls] { calls.push_back(1000); });
    expected.push_back(1000);
    event.Raise();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(event.ListenerCount(), expected.size());
}

TEST(Event, SubscriptionsMoveAndOutliveTheirEventOrItsClear) {
    // Declared outside the block so that it outlives the event and can be checked and left
    // afterwards.
    Subscription kept;
    int calls = 0;
    {
        Event<> event;
        Subscription made = event.Subscribe([&] { ++calls; });
        kept = std::move(made);
        EXPECT_FALSE(made.IsJoined());
        made.Leave();  // the moved-from handle leaves nothing
        event.Raise();
        EXPECT_EQ(calls, 1);

        Subscription cleared = event.Subscribe([&] { ++calls; });
        event.Clear();
        EXPECT_FALSE(cleared.IsJoined());
        EXPECT_FALSE(kept.IsJoined());
        event.Raise();
        EXPECT_EQ(calls, 1);
        // An event can be joined again after Clear. This leaves a live subscription for the
        // event's destructor to let go of.
        kept = event.Subscribe([&] { ++calls; });
    }
    EXPECT_FALSE(kept.IsJoined());  // the event went first: the handle was let go
    kept.Leave();
}

namespace {

// These live as long as the program, so a listener that failed to leave would still be called
// after its scene was destroyed.
Event<std::string> Announced;
Event<> Other;

// Listens while enabled, as the game's managers and droplets do, and notes what it hears.
class Listener : public Component {
public:
    Listener(std::vector<std::string>& sink, bool listensToOther)
        : log(&sink), other(listensToOther) {}
    void OnEnable() override {
        // Runs on each enabling, so a component that was switched off joins again behind those
        // that stayed. No matching leave is written here, because disabling ends what Listen
        // began.
        Listen(Announced, &Listener::Heard);
        if (other) {
            Listen(Other, [this] { log->push_back(GetGameObject().name + " other"); });
        }
    }
    void Heard(std::string what) { log->push_back(GetGameObject().name + " " + what); }

private:
    std::vector<std::string>* log;
    bool other;
};

}  // namespace

TEST(ComponentListen, DisablingOrDestroyingLeavesAndEnablingAgainJoinsAtTheEnd) {
    std::vector<std::string> log;
    {
        Scene scene;
        scene.BeginBatch();
        GameObject& a = scene.CreateObject("a");
        a.AddComponent<Listener>(log, true);
        GameObject& b = scene.CreateObject("b");
        Listener& bListener = b.AddComponent<Listener>(log, false);
        GameObject& c = scene.CreateObject("c");
        c.AddComponent<Listener>(log, false);
        scene.EndBatch();

        Announced.Raise("1");
        a.SetActive(false);
        Announced.Raise("2");
        Other.Raise();
        // While a was inactive the order was b, c. It now becomes b, c, a, and disabling b leaves
        // c, a, which gives "c 3" before "a 3".
        a.SetActive(true);
        bListener.SetEnabled(false);
        Announced.Raise("3");
        Other.Raise();
        bListener.SetEnabled(true);
        // Drops only this event: a still hears Other. Since b has just joined at the end, raise 4
        // reaches c and then b.
        a.GetComponent<Listener>()->StopListening(Announced);
        Announced.Raise("4");
        Other.Raise();
        scene.Destroy(c);
        // Carries out the destruction before the next raise, so "5" reaches b alone.
        scene.FlushDestroyed();
        Announced.Raise("5");
    }
    // The scene and its components are gone, so these two raises must add nothing to the log.
    Announced.Raise("after the scene");
    Other.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "c 1", "b 2", "c 2", "c 3", "a 3",
                                             "a other", "c 4", "b 4", "a other", "b 5"}));
    EXPECT_EQ(Announced.ListenerCount(), 0u);
    EXPECT_EQ(Other.ListenerCount(), 0u);
}
