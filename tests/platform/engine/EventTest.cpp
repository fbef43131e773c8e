#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Event.h"

TEST(Event, RaisingWithNoListenerDoesNothing) {
    Event<int> event;
    event.Raise(3);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenersRunInJoinOrderWithTheArguments) {
    Event<int, float> event;
    std::vector<int> calls;
    event.Join([&](int a, float b) { calls.push_back(a * 10 + static_cast<int>(b)); });
    event.Join([&](int a, float) { calls.push_back(-a); });
    event.Raise(4, 2.0f);
    EXPECT_EQ(calls, (std::vector<int>{42, -4}));
}

TEST(Event, ListenerLeavingDuringRaiseStopsItsOwnAndLaterCallsOnly) {
    Event<> event;
    std::vector<int> calls;
    EventToken second;
    EventToken first = event.Join([&] {
        calls.push_back(1);
        event.Leave(second);  // a later listener leaves before its turn: it must not run
    });
    second = event.Join([&] { calls.push_back(2); });
    EventToken third = event.Join([&] {
        calls.push_back(3);
        event.Leave(third);  // a listener leaves itself
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(event.ListenerCount(), 1u);
    event.Leave(first);
    event.Leave(first);  // leaving twice is harmless
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, ListenerJoiningDuringRaiseRunsFromTheNextRaise) {
    Event<> event;
    int lateCalls = 0;
    bool hasJoined = false;
    // Many joins inside one raise force the list to grow while it is being walked.
    event.Join([&] {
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
    EventToken token = event.Join(&counter, &Counter::Add);
    event.Raise(5);
    event.Leave(token);
    event.Raise(5);
    EXPECT_EQ(counter.total, 5);
}
