// Publication rules of EventStream: snapshot, nesting, disposal and destruction at any point.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/EventStream.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// Checks who hears an item, and in what order, when subscribers or the stream itself come and go
// while a publication is running. Callbacks append name plus value to a log, some of them also
// subscribing, disposing, publishing or destroying, and the test compares the whole log, so an
// extra, missing or misplaced delivery fails alike. Record copies the name but refers to the log,
// so the log must outlive the last publication. The returned handle has to be kept, because
// destroying it ends the subscription.
Subscription Record(EventStream<int>& stream, Log& log, const std::string& name) {
    return stream.Subscribe([&log, name](const int& v) { log.push_back(name + std::to_string(v)); });
}

TEST(EventStream, DeliversInSubscriptionOrder) {
    EventStream<int> stream;
    Log log;
    const Subscription a = Record(stream, log, "A");
    const Subscription b = Record(stream, log, "B");
    stream.Publish(1);
    stream.Publish(2);
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2"}));
    EXPECT_EQ(stream.SubscriberCount(), 2);
}

TEST(EventStream, SubscriberAddedDuringPublishMissesThatItem) {
    EventStream<int> stream;
    Log log;
    std::optional<Subscription> late;
    const Subscription a = stream.Subscribe([&](const int& v) {
        log.push_back("A" + std::to_string(v));
        // Subscribes on item 1 only. L joins after that publication has begun, so the log has no
        // L1, and item 2 then gives A2 followed by L2.
        if (!late) late = Record(stream, log, "L");
    });
    stream.Publish(1);
    stream.Publish(2);
    EXPECT_EQ(log, (Log{"A1", "A2", "L2"}));
}

TEST(EventStream, SubscriberDisposedDuringPublishIsSkipped) {
    EventStream<int> stream;
    Log log;
    // Declared ahead of the callback so that it can be captured by reference. It gets its real
    // handle only after A has subscribed, which puts B behind A in delivery order.
    Subscription b;
    const Subscription a = stream.Subscribe([&](const int& v) {
        log.push_back("A" + std::to_string(v));
        // Runs on item 1 while B is still waiting for its turn, so B1 must not appear, yet C later
        // in the same pass still gets its item.
        b.Dispose();
    });
    b = Record(stream, log, "B");
    const Subscription c = Record(stream, log, "C");
    stream.Publish(1);
    EXPECT_EQ(log, (Log{"A1", "C1"}));
    EXPECT_TRUE(b.IsDisposed());
    EXPECT_EQ(stream.SubscriberCount(), 2);
}

TEST(EventStream, SelfDisposeInsideOwnCallback) {
    EventStream<int> stream;
    Log log;
    // The handle lives only in the optional, which the callback empties: the callback that is
    // running must survive its own handle being destroyed.
    std::optional<Subscription> self;
    self = stream.Subscribe([&](const int& v) {
        log.push_back("S" + std::to_string(v));
        self.reset();
    });
    const Subscription after = Record(stream, log, "T");
    stream.Publish(1);
    stream.Publish(2);
    EXPECT_EQ(log, (Log{"S1", "T1", "T2"}));
    EXPECT_EQ(stream.SubscriberCount(), 1);
}

TEST(EventStream, NestedPublicationReachesEveryoneBeforeOuterGoesOn) {
    EventStream<int> stream;
    Log log;
    const Subscription a = Record(stream, log, "A");
    const Subscription b = stream.Subscribe([&](const int& v) {
        log.push_back("B" + std::to_string(v));
        // The test on v ends the recursion: the nested call arrives with 2 and publishes nothing
        // more. A2, B2 and C2 are logged inside this call, then the outer pass resumes with C1, so
        // C hears 2 before 1.
        if (v == 1) stream.Publish(2);
    });
    const Subscription c = Record(stream, log, "C");
    stream.Publish(1);
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2", "C2", "C1"}));
}

TEST(EventStream, DestroyedWhilePublishingEndsAllSubscriptions) {
    auto stream = std::make_unique<EventStream<int>>();
    Log log;
    const Subscription a = stream->Subscribe([&](const int& v) {
        log.push_back("A" + std::to_string(v));
        // Destroys the stream from within its own Publish. B has not had its turn yet and must get
        // nothing.
        stream.reset();
    });
    Subscription b = Record(*stream, log, "B");
    stream->Publish(1);
    EXPECT_EQ(log, (Log{"A1"}));
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_TRUE(b.IsDisposed());
    b.Dispose();  // after the source is gone: nothing happens
}

TEST(EventStream, HandlesOutliveTheStream) {
    Subscription handle;
    {
        EventStream<int> stream;
        handle = stream.Subscribe([](const int&) {});
        EXPECT_FALSE(handle.IsDisposed());
    }
    EXPECT_TRUE(handle.IsDisposed());
    handle.Dispose();
}

TEST(EventStream, DisposeReleasesCapturesAtOnceOrRightAfterTheDelivery) {
    EventStream<int> stream;
    auto payload = std::make_shared<int>(0);
    Subscription quiet = stream.Subscribe([payload](const int&) {});
    // One reference is the test's own and one is the callback's capture, so subscribing must leave
    // no further copy behind.
    EXPECT_EQ(payload.use_count(), 2);
    quiet.Dispose();
    EXPECT_EQ(payload.use_count(), 1);

    long countInside = 0;
    std::optional<Subscription> self;
    // Captures payload by value and the rest by reference, so the use count tells whether this
    // callback's captures still exist.
    self = stream.Subscribe([&, payload](const int&) {
        self.reset();
        countInside = payload.use_count();  // the running callback still holds its captures
    });
    stream.Publish(1);
    EXPECT_EQ(countInside, 2);
    // Checked while the stream is still alive: the captures go with the delivery, not with the
    // stream.
    EXPECT_EQ(payload.use_count(), 1);
}

TEST(EventStream, UnitStreamPublishesWithoutPayload) {
    EventStream<> stream;
    int plain = 0;
    int withUnit = 0;
    // A stream without an item type takes callbacks with no parameter as well as callbacks taking
    // a Unit. Either form of Publish must reach both, hence 2 each.
    const Subscription a = stream.Subscribe([&] { ++plain; });
    const Subscription b = stream.Subscribe([&](const Unit&) { ++withUnit; });
    stream.Publish();
    stream.Publish(Unit{});
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(withUnit, 2);
}

TEST(EventStream, ManySubscribersDisposedInAnyOrderStayConsistent) {
    EventStream<int> stream;
    int sum = 0;
    std::vector<Subscription> handles;
    for (int i = 0; i < 200; ++i)
        handles.push_back(stream.Subscribe([&sum, i](const int& v) { sum += i * v; }));
    for (int i = 0; i < 200; i += 2)
        handles[static_cast<std::size_t>(i)].Dispose();
    EXPECT_EQ(stream.SubscriberCount(), 100);
    // Publishing 1 makes each live subscriber add its own index, so the odd ones give 1 + 3 + ...
    // + 199 = 10000. Subscriber 0 would add nothing, so only the count above covers it.
    stream.Publish(1);
    int expected = 0;
    for (int i = 1; i < 200; i += 2)
        expected += i;
    EXPECT_EQ(sum, expected);
}

}  // namespace
}  // namespace eng
