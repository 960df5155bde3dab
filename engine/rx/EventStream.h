#pragma once
// A publish/subscribe stream without a current value. Publishing delivers synchronously to the
// subscribers present when it starts, in subscription order; one added meanwhile does not get that
// item, one disposed meanwhile is skipped. A subscriber that publishes again delivers the inner item
// to every subscriber before the outer delivery goes on, so subscribers after it see the inner item
// first, then the outer one. Destroying the stream ends all its subscriptions (safe at any time, also
// inside a callback; the rest of a running delivery is then skipped).
// Expose `const EventStream<T>&` to let others subscribe but not publish.

#include <concepts>
#include <functional>
#include <utility>

#include "engine/rx/CallbackList.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace eng {

template <class T = Unit>
class EventStream {
public:
    EventStream() = default;
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    /// Delivers value to every current subscriber before returning.
    void Publish(const T& value) { _subscribers.Invoke(value); }

    /// Publishes the empty payload of a stream without payload.
    void Publish() requires std::same_as<T, Unit> { _subscribers.Invoke(Unit{}); }

    /// Receives every item published from now on until the handle is disposed.
    Subscription Subscribe(std::function<void(const T&)> fn) const { return _subscribers.Add(std::move(fn)); }

    /// A subscriber of a stream without payload may ignore it.
    Subscription Subscribe(std::function<void()> fn) const requires std::same_as<T, Unit> {
        if (!fn) return {};
        return _subscribers.Add([fn = std::move(fn)](const Unit&) { fn(); });
    }

    int SubscriberCount() const { return _subscribers.Count(); }

private:
    mutable detail::CallbackList<const T&> _subscribers;
};

}  // namespace eng
