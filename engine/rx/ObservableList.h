#pragma once
// An ordered list that publishes its changes synchronously, after the list has changed:
//   add (index, value), remove (index, removed value), replace (index, old, new),
//   count-changed (new count; after add, remove, and a clear of a non-empty list), reset (Clear()).
// Values handed to subscribers are copies owned by the event, so a subscriber that changes the list
// again does not invalidate what the others receive. Delivery follows the rules of EventStream.
// The list may be destroyed from inside one of its callbacks; the events still due are then dropped.
// Reads go through Count(), operator[] and const iteration; writes only through the methods below.

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/CallbackList.h"
#include "engine/rx/Subscription.h"

namespace eng {

template <class T>
class ObservableList {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> hands out proxies, not references; use char");

public:
    using const_iterator = typename std::vector<T>::const_iterator;

    ObservableList() = default;
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    int Count() const { return static_cast<int>(_items.size()); }
    bool Empty() const { return _items.empty(); }

    /// [Limit: 0 <= index < Count()]
    const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }

    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

    /// Appends value; publishes add, then count.
    void Add(T value) { Insert(Count(), std::move(value)); }

    /// Inserts value before index [Limit: 0 <= index <= Count()]; publishes add, then count.
    /// Returns false and changes nothing when index is out of range.
    bool Insert(int index, T value) {
        if (index < 0 || index > Count()) return false;
        _items.insert(_items.begin() + index, value);
        const auto alive = _onAdd.Watch();
        _onAdd.Invoke(index, value);
        if (alive.OwnerAlive()) PublishCount();
        return true;
    }

    /// Removes the item at index [Limit: 0 <= index < Count()]; publishes remove, then count.
    /// Returns false and changes nothing when index is out of range.
    bool RemoveAt(int index) {
        if (index < 0 || index >= Count()) return false;
        const T removed = std::move(_items[static_cast<std::size_t>(index)]);
        _items.erase(_items.begin() + index);
        const auto alive = _onRemove.Watch();
        _onRemove.Invoke(index, removed);
        if (alive.OwnerAlive()) PublishCount();
        return true;
    }

    /// Removes the first item equal to value; false when there is none.
    bool Remove(const T& value) { return RemoveAt(IndexOf(value)); }

    /// Index of the first item equal to value, or -1.
    int IndexOf(const T& value) const {
        const auto found = std::find(_items.begin(), _items.end(), value);
        return found == _items.end() ? -1 : static_cast<int>(std::distance(_items.begin(), found));
    }

    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    /// Replaces the item at index [Limit: 0 <= index < Count()]; publishes replace even when the new
    /// value equals the old one. Returns false and changes nothing when index is out of range.
    bool Set(int index, T value) {
        if (index < 0 || index >= Count()) return false;
        T& slot = _items[static_cast<std::size_t>(index)];
        const T old = std::exchange(slot, value);
        _onReplace.Invoke(index, old, value);
        return true;
    }

    /// Same as Set.
    bool Replace(int index, T value) { return Set(index, std::move(value)); }

    /// Room for count items without a reallocation (a list that grows every frame); publishes nothing.
    void Reserve(int count) { _items.reserve(static_cast<size_t>(std::max(count, 0))); }

    /// Removes everything; publishes reset, then count when the list was not empty.
    void Clear() {
        const bool wasEmpty = _items.empty();
        _items.clear();
        const auto alive = _onReset.Watch();
        _onReset.Invoke();
        if (!wasEmpty && alive.OwnerAlive()) PublishCount();
    }

    Subscription ObserveAdd(std::function<void(int index, const T& value)> fn) const {
        return _onAdd.Add(std::move(fn));
    }
    Subscription ObserveRemove(std::function<void(int index, const T& value)> fn) const {
        return _onRemove.Add(std::move(fn));
    }
    Subscription ObserveReplace(
        std::function<void(int index, const T& oldValue, const T& newValue)> fn) const {
        return _onReplace.Add(std::move(fn));
    }
    /// With notifyCurrentCount the current count is delivered at once, before returning.
    Subscription ObserveCountChanged(std::function<void(int count)> fn,
                                     bool notifyCurrentCount = false) const {
        if (notifyCurrentCount) return _onCount.AddAndDeliver(std::move(fn), Count());
        return _onCount.Add(std::move(fn));
    }
    Subscription ObserveReset(std::function<void()> fn) const { return _onReset.Add(std::move(fn)); }

private:
    void PublishCount() { _onCount.Invoke(Count()); }

    std::vector<T> _items;
    mutable detail::CallbackList<int, const T&> _onAdd;
    mutable detail::CallbackList<int, const T&> _onRemove;
    mutable detail::CallbackList<int, const T&, const T&> _onReplace;
    mutable detail::CallbackList<int> _onCount;
    mutable detail::CallbackList<> _onReset;
};

}  // namespace eng
