#pragma once
// The control block shared by a Subscription handle and the source it came from (a stream, a
// value, a timer). Either side may go first: the handle asks the link to end the subscription,
// the source marks it ended when the source itself goes away or a one-shot has run.
// Main thread only, like everything in engine/rx.

namespace eng::detail {

class SubscriptionLink {
public:
    SubscriptionLink() = default;
    SubscriptionLink(const SubscriptionLink&) = delete;
    SubscriptionLink& operator=(const SubscriptionLink&) = delete;
    virtual ~SubscriptionLink() = default;

    /// Ends the subscription. Only the first call reaches OnDispose; later calls do nothing.
    void Dispose() {
        if (_disposed) return;
        _disposed = true;
        OnDispose();
    }

    /// True once disposed by the handle or ended by the source.
    bool IsDisposed() const { return _disposed; }

protected:
    /// For the source: the subscription is over (source gone, one-shot done); OnDispose is not called.
    void MarkEnded() { _disposed = true; }

    /// Detaches from the source. Runs at most once, possibly inside the subscriber's own callback.
    virtual void OnDispose() = 0;

private:
    bool _disposed = false;
};

}  // namespace eng::detail
