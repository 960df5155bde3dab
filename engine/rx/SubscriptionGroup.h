#pragma once
// Holds several subscriptions and disposes them together: on Clear() and when destroyed. A component
// keeps its subscriptions in one and clears it when it goes away. Reusable after Clear().

#include <vector>

#include "engine/rx/Subscription.h"

namespace eng {

class SubscriptionGroup {
public:
    SubscriptionGroup() = default;
    SubscriptionGroup(const SubscriptionGroup&) = delete;
    SubscriptionGroup& operator=(const SubscriptionGroup&) = delete;
    /// Disposes everything held, including what callbacks add while it does so.
    ~SubscriptionGroup();

    /// Takes the subscription over; an already disposed one is dropped at once.
    void Add(Subscription subscription);

    /// Disposes everything held, in the order added. A subscription added by a callback while
    /// clearing is kept for the group's next use, not disposed.
    void Clear();

    /// Subscriptions held that have not ended yet.
    int Count() const;

private:
    std::vector<Subscription> _items;
};

}  // namespace eng
