// Subscription handles and subscription groups.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/rx/EventStream.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
namespace {

TEST(Subscription, DisposeRunsCleanupOnceAndEmptyHandleReadsDisposed) {
    int cleanups = 0;
    Subscription handle = Subscription::Create([&] { ++cleanups; });
    EXPECT_FALSE(handle.IsDisposed());
    handle.Dispose();
    // The second call must do nothing; the count of 1 below proves it.
    handle.Dispose();
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_EQ(cleanups, 1);

    const Subscription empty;
    EXPECT_TRUE(empty.IsDisposed());
}

TEST(Subscription, DestructionAndMoveAssignmentDisposeWhatWasHeld) {
    int first = 0;
    int second = 0;
    {
        Subscription handle = Subscription::Create([&] { ++first; });
        Subscription moved = std::move(handle);
        EXPECT_EQ(first, 0);  // moving hands the subscription over, it does not end it
        // Assigning over a live handle ends the subscription it held, so first rises here. The new
        // one lasts until the closing brace.
        moved = Subscription::Create([&] { ++second; });
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
    EXPECT_EQ(second, 1);
}

TEST(SubscriptionGroup, ClearDisposesAllInOrderAndGroupIsReusable) {
    std::vector<int> order;
    SubscriptionGroup group;
    for (int i = 0; i < 3; ++i)
        group.Add(Subscription::Create([&order, i] { order.push_back(i); }));
    // AddTo takes the handle from the temporary; had it stayed there, the cleanup would run at the
    // end of this statement and 9 would come first in the order.
    Subscription::Create([&order] { order.push_back(9); }).AddTo(group);
    EXPECT_EQ(group.Count(), 4);

    group.Clear();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(group.Count(), 0);

    bool disposedAfterReuse = false;
    group.Add(Subscription::Create([&] { disposedAfterReuse = true; }));
    EXPECT_EQ(group.Count(), 1);
    group.Clear();
    EXPECT_TRUE(disposedAfterReuse);
}

TEST(SubscriptionGroup, AddingWhileClearingKeepsTheNewOneForNextUse) {
    SubscriptionGroup group;
    bool lateDisposed = false;
    // The outer cleanup adds to the group while Clear is going through it. Clear ends only what
    // was there when it began, and must neither lose the newcomer nor dispose it.
    group.Add(Subscription::Create([&] { group.Add(Subscription::Create([&] { lateDisposed = true; })); }));
    group.Clear();
    EXPECT_FALSE(lateDisposed);
    EXPECT_EQ(group.Count(), 1);
    group.Clear();
    EXPECT_TRUE(lateDisposed);
}

// Unlike Clear, the destructor has to go on until nothing is left, because no later call could end
// what a cleanup adds.
TEST(SubscriptionGroup, DestructionDisposesAlsoWhatIsAddedMeanwhile) {
    bool lateDisposed = false;
    {
        SubscriptionGroup group;
        group.Add(
            Subscription::Create([&] { group.Add(Subscription::Create([&] { lateDisposed = true; })); }));
    }
    EXPECT_TRUE(lateDisposed);
}

TEST(SubscriptionGroup, EndedSubscriptionsDoNotCount) {
    // Declared before the group, so it is destroyed after it.
    EventStream<int> stream;
    SubscriptionGroup group;
    group.Add(Subscription());  // empty: dropped
    EXPECT_EQ(group.Count(), 0);

    for (int i = 0; i < 100; ++i) {
        auto stream2 = std::make_unique<EventStream<int>>();
        group.Add(stream2->Subscribe([](const int&) {}));
        // stream2 dies here, ending the subscription held by the group
    }
    group.Add(stream.Subscribe([](const int&) {}));
    // The hundred subscriptions whose streams have died are not counted, only the one on the
    // living stream.
    EXPECT_EQ(group.Count(), 1);
    group.Clear();
    EXPECT_EQ(stream.SubscriberCount(), 0);
}

}  // namespace
}  // namespace eng
