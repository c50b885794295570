/*
 * Pins when observers of a Published value are called and how long they stay subscribed. The tests
 * log each delivery and compare the log after assignments, cancellations and moves of the handle.
 * Delivery happens within the assignment itself, so no event loop is needed.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Core/Published.h"

using namespace vanto;

TEST(Published, SinkDeliversCurrentValueFirstAndChangesOnlyLaterOnes) {
    Published<int> p(7);
    std::vector<int> sunk, changed;
    auto a = p.sink([&](int v) { sunk.push_back(v); });
    auto b = p.changes([&](int v) { changed.push_back(v); });
    p = 8;
    p = 8; // equal values publish too
    EXPECT_EQ(sunk, (std::vector<int>{7, 8, 8}));
    EXPECT_EQ(changed, (std::vector<int>{8, 8}));
}

TEST(Published, ObserverSeesStoredValueAndSetIfChangedSkipsEqualValues) {
    Published<std::string> p("a");
    std::vector<std::string> seen;
    // Reading the publisher inside the observer shows that the new value is stored before
    // observers are called.
    auto s = p.changes([&](const std::string& v) { seen.push_back(v + "/" + p.get()); });
    EXPECT_FALSE(p.setIfChanged("a"));
    EXPECT_TRUE(p.setIfChanged("b"));
    EXPECT_EQ(seen, (std::vector<std::string>{"b/b"}));
}

TEST(Published, SubscriptionEndsWithItsHandle) {
    Published<int> p;
    int calls = 0;
    {
        auto s = p.changes([&](int) { ++calls; });
        p = 1;
        // The subscription moves along with the handle: 2 is still delivered, and the block's end
        // then cancels it, so 3 is not.
        Subscription moved = std::move(s);
        p = 2;
    }
    p = 3;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.observerCount(), 0u);

    auto s = p.changes([&](int) { ++calls; });
    s.cancel();
    p = 4;
    EXPECT_EQ(calls, 2);
}

TEST(Published, ObserversMayCancelSubscribeAndAssignDuringDelivery) {
    Published<int> p;
    std::vector<std::string> log;
    Subscription second;
    Subscription late;
    auto first = p.changes([&](int v) {
        log.push_back("first " + std::to_string(v));
        second.cancel(); // cancelled before its turn: not called for this value
        if (!late) late = p.changes([&](int w) { log.push_back("late " + std::to_string(w)); });
        // Delivers 2 before this call returns. The test for 1 ends the recursion, and late, which
        // joined while 1 was being delivered, hears only 2.
        if (v == 1) p = 2; // re-entrant assignment
    });
    second = p.changes([&](int v) { log.push_back("second " + std::to_string(v)); });
    p = 1;
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(Published, HandleOutlivingThePublisherIsHarmless) {
    Subscription s;
    {
        Published<int> p;
        s = p.changes([](int) {});
    }
    // The publisher is already gone, so cancelling must not depend on its being alive.
    s.cancel();
    SubscriptionBag bag;
    {
        Published<int> p;
        bag += p.sink([](int) {});
        EXPECT_EQ(bag.size(), 1u);
    }
    bag.clear();
}
