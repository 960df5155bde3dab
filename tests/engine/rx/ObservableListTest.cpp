// ObservableList: every event, in order, after the list has changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/ObservableList.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;
using List = ObservableList<std::string>;

// Checks which events each list operation publishes, in what order, and that the list already
// shows the change when they arrive. RecordAll logs events, adding the contents through Join for
// all but the count, and the table runs each ListCase on a fresh list "abc", comparing return
// value, contents and log. The remaining tests cover lookups, the optional initial count, and
// callbacks that alter or destroy the list during its add event.
std::string Join(const List& list) {
    std::string joined;
    for (const std::string& item : list)
        joined += item;
    return joined;
}

// Records every event together with the list contents at the moment it arrives.
void RecordAll(const List& list, Log& log, SubscriptionGroup& group) {
    // The callbacks refer to list and log, so both must outlive the group. AddTo hands the handle
    // to the group; otherwise the temporary would be destroyed at the end of the statement and the
    // subscription would end with it.
    list.ObserveAdd([&](int i, const std::string& v) {
            log.push_back("add " + std::to_string(i) + v + " =" + Join(list));
        })
        .AddTo(group);
    list.ObserveRemove([&](int i, const std::string& v) {
            log.push_back("remove " + std::to_string(i) + v + " =" + Join(list));
        })
        .AddTo(group);
    // o is the old item and n the new one: Set(1, "y") on "abc" logs "replace 1by =ayc".
    list.ObserveReplace([&](int i, const std::string& o, const std::string& n) {
            log.push_back("replace " + std::to_string(i) + o + n + " =" + Join(list));
        })
        .AddTo(group);
    list.ObserveCountChanged([&](int count) { log.push_back("count " + std::to_string(count)); })
        .AddTo(group);
    list.ObserveReset([&] { log.push_back("reset =" + Join(list)); }).AddTo(group);
}

// One table row: an operation to run on "abc" and what it must leave behind.
struct ListCase {
    const char* name;
    std::function<bool(List&)> operation;  ///< returns what the operation returned (true if void)
    bool result;
    std::string after;
    // The complete expected log. An empty one demands that a refused operation publish nothing,
    // not even a count.
    Log events;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of a dump of the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ObservableListEvents : public ::testing::TestWithParam<ListCase> {};

TEST_P(ObservableListEvents, PublishesAfterTheChange) {
    const ListCase& c = GetParam();
    List list;
    // Filled before RecordAll subscribes, so these three adds stay out of the log.
    for (const char* item : {"a", "b", "c"})
        list.Add(item);
    Log log;
    SubscriptionGroup group;
    RecordAll(list, log, group);

    EXPECT_EQ(c.operation(list), c.result);
    EXPECT_EQ(Join(list), c.after);
    EXPECT_EQ(log, c.events);
}

// Item events come before the count event, and Set publishes no count since the size stays the
// same. The rows also fix the index limits for three items: Insert accepts 3, the end, but refuses
// 4, while Set already refuses 3. Each name becomes part of a test name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ObservableListEvents,
    ::testing::Values(
        ListCase{"Add",
                 [](List& l) {
                     l.Add("d");
                     return true;
                 },
                 true,
                 "abcd",
                 {"add 3d =abcd", "count 4"}},
        ListCase{
            "Insert", [](List& l) { return l.Insert(1, "x"); }, true, "axbc", {"add 1x =axbc", "count 4"}},
        ListCase{"InsertAtEnd",
                 [](List& l) { return l.Insert(3, "x"); },
                 true,
                 "abcx",
                 {"add 3x =abcx", "count 4"}},
        ListCase{"InsertOutOfRange", [](List& l) { return l.Insert(4, "x"); }, false, "abc", {}},
        ListCase{"RemoveAt", [](List& l) { return l.RemoveAt(0); }, true, "bc", {"remove 0a =bc", "count 2"}},
        ListCase{"RemoveAtOutOfRange", [](List& l) { return l.RemoveAt(-1); }, false, "abc", {}},
        ListCase{"Remove", [](List& l) { return l.Remove("c"); }, true, "ab", {"remove 2c =ab", "count 2"}},
        ListCase{"RemoveMissing", [](List& l) { return l.Remove("z"); }, false, "abc", {}},
        ListCase{"Set", [](List& l) { return l.Set(1, "y"); }, true, "ayc", {"replace 1by =ayc"}},
        ListCase{
            "SetSameValue", [](List& l) { return l.Replace(1, "b"); }, true, "abc", {"replace 1bb =abc"}},
        ListCase{"SetOutOfRange", [](List& l) { return l.Set(3, "y"); }, false, "abc", {}},
        ListCase{"Clear",
                 [](List& l) {
                     // Gives a single reset followed by the count, with no remove event for the
                     // three items.
                     l.Clear();
                     return true;
                 },
                 true,
                 "",
                 {"reset =", "count 0"}},
        ListCase{
            "ClearEmpty",
            [](List& l) {
                // Empties the list one item at a time, so each step logs a remove and a count. The
                // Clear that follows still publishes a reset but no second "count 0", because the
                // count was 0 already.
                while (l.Count() > 0)
                    l.RemoveAt(0);
                l.Clear();
                return true;
            },
            true,
            "",
            {"remove 0a =bc", "count 2", "remove 0b =c", "count 1", "remove 0c =", "count 0", "reset ="}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ObservableList, CountChangedCanStartWithTheCurrentCount) {
    List list;
    list.Add("a");
    list.Add("b");
    std::vector<int> withCurrent;
    std::vector<int> withoutCurrent;
    // With true the callback runs during the call and gets 2, then 3 after the next add. Without
    // it, as for s2, only the 3 arrives.
    const Subscription s1 = list.ObserveCountChanged([&](int c) { withCurrent.push_back(c); }, true);
    const Subscription s2 = list.ObserveCountChanged([&](int c) { withoutCurrent.push_back(c); });
    list.Add("c");
    EXPECT_EQ(withCurrent, (std::vector<int>{2, 3}));
    EXPECT_EQ(withoutCurrent, (std::vector<int>{3}));
}

TEST(ObservableList, ReadsAndLookups) {
    List list;
    for (const char* item : {"a", "b", "a"})
        list.Add(item);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], "b");
    // "a" stands at 0 and 2 and the first match counts; a missing item gives -1.
    EXPECT_EQ(list.IndexOf("a"), 0);
    EXPECT_EQ(list.IndexOf("z"), -1);
    EXPECT_TRUE(list.Contains("b"));
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_EQ(Join(list), "ba");  // the first match goes
}

TEST(ObservableList, LaterSubscribersGetTheValueEvenWhenAnEarlierOneChangedTheList) {
    List list;
    Log log;
    const Subscription clearer = list.ObserveAdd([&](int, const std::string&) {
        // Holds only for the add of "first". The nested adds raise the count from 2 to 65, so they
        // do not enter this branch again.
        if (list.Count() == 1) {
            for (int i = 0; i < 64; ++i)
                list.Add("filler");  // forces the storage to move
            list.Clear();
        }
    });
    // Subscribed after the clearer, so by its turn for "first" the list has grown, moved its
    // storage and been emptied. Index and value must still be those of the original add. The
    // filter drops the nested filler events, which arrive here too.
    const Subscription reader = list.ObserveAdd([&](int i, const std::string& v) {
        if (v != "filler") log.push_back(std::to_string(i) + v);
    });
    list.Add("first");
    EXPECT_EQ(log, (Log{"0first"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ObservableList, DestroyedFromInsideItsAddEventDropsTheRest) {
    auto list = std::make_unique<List>();
    int counts = 0;
    // Destroys the list while Add is still publishing. The count event would come next, so counts
    // staying at 0 shows that Add stops after its list is gone.
    const Subscription killer = list->ObserveAdd([&](int, const std::string&) { list.reset(); });
    const Subscription count = list->ObserveCountChanged([&](int) { ++counts; });
    list->Add("a");
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(counts, 0);
    EXPECT_TRUE(count.IsDisposed());
}

}  // namespace
}  // namespace eng
