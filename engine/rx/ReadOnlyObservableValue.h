#pragma once
// The read-only view of an ObservableValue: read the value, subscribe to it. Pass it around as
// `const ReadOnlyObservableValue<T>&`; only the owner of the ObservableValue can change it.
//
// Subscribe() registers the subscriber and then delivers the current value to it before returning.
// Change notifications follow the rules of ObservableValue (see there).

#include <concepts>
#include <functional>
#include <utility>

#include "engine/rx/CallbackList.h"
#include "engine/rx/Subscription.h"

namespace eng {

template <class T>
class ReadOnlyObservableValue {
public:
    ReadOnlyObservableValue(const ReadOnlyObservableValue&) = delete;
    ReadOnlyObservableValue& operator=(const ReadOnlyObservableValue&) = delete;

    const T& Value() const { return _value; }

    /// Delivers the current value at once, then every change. Because the subscriber is registered
    /// before that first delivery, a change it makes from inside the first delivery reaches it too.
    Subscription Subscribe(std::function<void(const T&)> fn) const {
        const T current = _value;
        return _subscribers.AddAndDeliver(std::move(fn), current);
    }

    /// Delivers every change from now on, without the current value.
    Subscription SubscribeChanges(std::function<void(const T&)> fn) const {
        return _subscribers.Add(std::move(fn));
    }

    int SubscriberCount() const { return _subscribers.Count(); }

protected:
    ReadOnlyObservableValue() requires std::default_initializable<T> : _value{} {}
    explicit ReadOnlyObservableValue(T initial) : _value(std::move(initial)) {}
    ~ReadOnlyObservableValue() = default;

    // Delivers a copy of the current value: a subscriber that changes the value again must not
    // change what the remaining subscribers of this delivery are handed.
    void NotifyCurrent() {
        if (_subscribers.Empty()) return;
        const T delivered = _value;
        _subscribers.Invoke(delivered);
    }

    T _value;

private:
    mutable detail::CallbackList<const T&> _subscribers;
};

}  // namespace eng
