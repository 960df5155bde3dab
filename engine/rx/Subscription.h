#pragma once
// The handle returned by subscribing to a stream or value, or by starting a timer or routine.
// Destroying or disposing it ends the subscription (cancels the timer, stops the routine).
// Dispose is idempotent, safe inside the subscription's own callback and after the source is gone:
// the handle and the source share a control block, so neither can dangle.

#include <functional>
#include <memory>

#include "engine/rx/SubscriptionLink.h"

namespace eng {

class SubscriptionGroup;

class [[nodiscard]] Subscription {
public:
    /// An empty handle; it reads as disposed.
    Subscription() = default;

    /// Wraps a source's control block (sources in engine/rx and adapters built on a link).
    explicit Subscription(std::shared_ptr<detail::SubscriptionLink> link) noexcept;

    /// An adapter handle: onDispose runs once, on the first Dispose (or destruction) of the handle.
    static Subscription Create(std::function<void()> onDispose);

    Subscription(Subscription&& other) noexcept = default;
    /// Disposes what this handle held, then takes over the other one's subscription.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    /// Ends the subscription; does nothing when already ended or empty.
    void Dispose();

    /// True when empty, disposed, or ended by its source (a one-shot timer that has fired, a
    /// finished routine, a stream that was destroyed).
    bool IsDisposed() const;

    /// Moves the handle into the group, which disposes it with the others.
    void AddTo(SubscriptionGroup& group) &&;

private:
    std::shared_ptr<detail::SubscriptionLink> _link;
};

}  // namespace eng
