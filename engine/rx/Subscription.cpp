#include "engine/rx/Subscription.h"

#include <utility>

#include "engine/rx/SubscriptionGroup.h"

namespace eng {

namespace {

// The link behind Subscription::Create: runs the adapter's clean-up once.
class FunctionLink final : public detail::SubscriptionLink {
public:
    explicit FunctionLink(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}

private:
    void OnDispose() override {
        const std::function<void()> onDispose = std::move(_onDispose);
        if (onDispose) onDispose();
    }

    std::function<void()> _onDispose;
};

}  // namespace

Subscription::Subscription(std::shared_ptr<detail::SubscriptionLink> link) noexcept
    : _link(std::move(link)) {}

Subscription Subscription::Create(std::function<void()> onDispose) {
    return Subscription(std::make_shared<FunctionLink>(std::move(onDispose)));
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // This handle is in its final state before any clean-up code runs.
        const std::shared_ptr<detail::SubscriptionLink> previous =
            std::exchange(_link, std::move(other._link));
        if (previous) previous->Dispose();
    }
    return *this;
}

Subscription::~Subscription() {
    if (_link) _link->Dispose();
}

void Subscription::Dispose() {
    // Hold the link while it runs: the callback being disposed may own this very handle.
    if (const std::shared_ptr<detail::SubscriptionLink> link = std::move(_link)) link->Dispose();
}

bool Subscription::IsDisposed() const {
    return !_link || _link->IsDisposed();
}

void Subscription::AddTo(SubscriptionGroup& group) && {
    group.Add(std::move(*this));
}

}  // namespace eng
