// ObservableValue: initial delivery, silent equal assignment, nested changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/ObservableValue.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// Checks when a value calls its subscribers: Subscribe delivers the current value at once,
// SubscribeChanges waits for a change, and assigning an equal value stays silent. Nested
// assignments are compared through a log of name plus value, in the order of the calls. Record
// goes through SubscribeChanges on the read-only base, so its entries are changes only, and the
// log must outlive the subscription.
Subscription Record(const ReadOnlyObservableValue<int>& value, Log& log, const std::string& name) {
    return value.SubscribeChanges([&log, name](const int& v) { log.push_back(name + std::to_string(v)); });
}

TEST(ObservableValue, SubscribeDeliversCurrentValueBeforeReturningChangesDoNot) {
    ObservableValue<int> value(7);
    std::vector<int> seen;
    std::vector<int> changes;
    const Subscription all = value.Subscribe([&](const int& v) { seen.push_back(v); });
    // Compared before anything is assigned, so the 7 can only come from the Subscribe call itself.
    EXPECT_EQ(seen, (std::vector<int>{7}));
    const Subscription onlyChanges = value.SubscribeChanges([&](const int& v) { changes.push_back(v); });
    EXPECT_TRUE(changes.empty());
    value = 8;
    EXPECT_EQ(seen, (std::vector<int>{7, 8}));
    EXPECT_EQ(changes, (std::vector<int>{8}));
}

TEST(ObservableValue, EqualAssignmentIsSilentForceNotifyIsNot) {
    ObservableValue<std::string> value("a");
    int notified = 0;
    const Subscription s = value.SubscribeChanges([&](const std::string&) { ++notified; });
    value.SetValue("a");
    EXPECT_EQ(notified, 0);
    // Stores the same "a" again but notifies, taking the counter from 0 to 1; the real change to
    // "b" then makes it 2.
    value.SetValueAndForceNotify("a");
    EXPECT_EQ(notified, 1);
    value = "b";
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(value.Value(), "b");
}

TEST(ObservableValue, PointersCompareByIdentity) {
    int first = 1;
    // Holds the same number as first, so a comparison of the pointed-to values would wrongly keep
    // the second assignment silent.
    int twin = 1;
    ObservableValue<const int*> value(&first);
    int notified = 0;
    const Subscription s = value.SubscribeChanges([&](const int* const&) { ++notified; });
    value = &first;
    EXPECT_EQ(notified, 0);
    value = &twin;  // equal contents, another object
    EXPECT_EQ(notified, 1);
}

// Has no operator==, so an assignment of the same contents cannot be recognized as equal.
struct NoEquality {
    int payload = 0;
};

TEST(ObservableValue, TypeWithoutEqualityNotifiesEveryAssignment) {
    ObservableValue<NoEquality> value;
    int notified = 0;
    const Subscription s = value.SubscribeChanges([&](const NoEquality&) { ++notified; });
    // Both assignments store the payload 0 that is already there, and each must still notify.
    value = NoEquality{};
    value = NoEquality{};
    EXPECT_EQ(notified, 2);
}

TEST(ObservableValue, NestedChangeReachesAllFirstThenOuterValueContinues) {
    ObservableValue<int> value(0);
    Log log;
    const Subscription a = Record(value, log, "A");
    const Subscription b = value.SubscribeChanges([&](const int& v) {
        log.push_back("B" + std::to_string(v));
        // Only the value 1 triggers the inner assignment, so the nested call with 2 ends the
        // recursion. A2, B2 and C2 are delivered before this statement returns, and only then does
        // C get its 1.
        if (v == 1) value = 2;
    });
    const Subscription c = Record(value, log, "C");
    value = 1;
    // C hears the inner value first and the outer one last, although the value is now 2.
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2", "C2", "C1"}));
    EXPECT_EQ(value.Value(), 2);
}

TEST(ObservableValue, ChangeMadeDuringInitialDeliveryReachesTheNewSubscriber) {
    ObservableValue<int> value(0);
    Log log;
    const Subscription other = Record(value, log, "O");
    const Subscription fresh = value.Subscribe([&](const int& v) {
        log.push_back("N" + std::to_string(v));
        // Runs during the initial delivery, before Subscribe has returned a handle. The change
        // must reach the older subscriber and the new one, giving O5 and then N5; on 5 the
        // condition fails and nothing more is assigned.
        if (v == 0) value = 5;
    });
    EXPECT_EQ(log, (Log{"N0", "O5", "N5"}));
}

TEST(ObservableValue, ReadOnlyViewSubscribesAndReads) {
    ObservableValue<int> owner(3);
    // A reference to the same object, not a copy, so a change made through the owner shows up in
    // the view's value and its subscribers.
    const ReadOnlyObservableValue<int>& view = owner;
    int last = -1;
    const Subscription s = view.Subscribe([&](const int& v) { last = v; });
    EXPECT_EQ(last, 3);
    owner.SetValue(4);
    EXPECT_EQ(view.Value(), 4);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(view.SubscriberCount(), 1);
}

TEST(ObservableValue, DisposedSubscriberIsNotNotified) {
    ObservableValue<int> value(0);
    Log log;
    Subscription a = Record(value, log, "A");
    a.Dispose();
    // Moves from 0 to 1, a real change, so the empty log is due to the disposal and not to the
    // rule for equal values.
    value = 1;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value.SubscriberCount(), 0);
}

}  // namespace
}  // namespace eng
