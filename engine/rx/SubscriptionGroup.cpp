#include "engine/rx/SubscriptionGroup.h"

#include <utility>

namespace eng {

SubscriptionGroup::~SubscriptionGroup() {
    // Callbacks may add to the group while it is being cleared; those must not outlive it either.
    while (!_items.empty())
        Clear();
}

void SubscriptionGroup::Add(Subscription subscription) {
    if (subscription.IsDisposed()) return;
    // Drop the ones that ended on their own (fired one-shots, finished routines) before growing,
    // so a long-lived group that keeps adding timers stays the size of what is still pending.
    if (_items.size() == _items.capacity()) {
        std::erase_if(_items, [](const Subscription& held) { return held.IsDisposed(); });
    }
    _items.push_back(std::move(subscription));
}

void SubscriptionGroup::Clear() {
    std::vector<Subscription> clearing;
    clearing.swap(_items);
    for (Subscription& subscription : clearing)
        subscription.Dispose();
    if (_items.empty()) {
        clearing.clear();
        _items.swap(clearing);  // keep the storage for the group's next use
    }
}

int SubscriptionGroup::Count() const {
    int count = 0;
    for (const Subscription& subscription : _items) {
        if (!subscription.IsDisposed()) ++count;
    }
    return count;
}

}  // namespace eng
