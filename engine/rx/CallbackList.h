#pragma once
// The subscriber list behind EventStream, ObservableValue and ObservableList.
//
// Delivery runs over a snapshot taken when it starts: a subscriber added meanwhile does not get
// that item, one disposed meanwhile is skipped. Delivery is synchronous and may nest: a callback
// that invokes the list again delivers the inner item to every subscriber before the outer delivery
// goes on. Disposed entries are only removed from the list when no delivery is running, so a
// callback that is executing is never destroyed under its own feet. The list state is shared with
// the entries and with running deliveries, so destroying the owner inside a callback (or while
// subscriptions are alive) is safe: all its subscriptions end at once, and the rest of a running
// delivery is skipped.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionLink.h"

namespace eng::detail {

template <class... Args>
class CallbackList {
    struct State;

public:
    using Callback = std::function<void(Args...)>;

    CallbackList() : _state(std::make_shared<State>()) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() { _state->SeverAll(); }

    /// Appends a subscriber; an empty callback gives an empty handle.
    Subscription Add(Callback fn) {
        if (!fn) return {};
        return Subscription(AddEntry(std::move(fn)));
    }

    /// Appends a subscriber, then delivers args to it alone before returning (an initial value).
    /// Registering first means a change made during that first delivery reaches the new subscriber too.
    Subscription AddAndDeliver(Callback fn, Args... args) {
        if (!fn) return {};
        std::shared_ptr<Entry> entry = AddEntry(std::move(fn));
        Subscription handle(entry);
        const std::shared_ptr<State> keep = _state;
        DeliveryScope scope(*keep);
        if (!entry->IsDisposed()) entry->fn(args...);
        return handle;
    }

    /// Delivers to the subscribers present now, in subscription order.
    void Invoke(Args... args) {
        if (_state->entries.empty()) return;
        const std::shared_ptr<State> keep = _state;  // a callback may destroy our owner
        State& state = *keep;
        const std::size_t count = state.entries.size();
        DeliveryScope scope(state);
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *state.entries[i];
            if (!entry.IsDisposed()) entry.fn(args...);
        }
    }

    /// Subscribers that have not been disposed.
    int Count() const { return static_cast<int>(_state->entries.size()) - _state->dead; }

    bool Empty() const { return Count() == 0; }

    /// Tells, after running callbacks, whether this list (and so its owner) has been destroyed.
    class LifeToken {
    public:
        bool OwnerAlive() const { return !_state->severed; }

    private:
        friend class CallbackList;
        explicit LifeToken(std::shared_ptr<State> state) : _state(std::move(state)) {}
        std::shared_ptr<State> _state;
    };
    LifeToken Watch() const { return LifeToken(_state); }

private:
    struct Entry final : SubscriptionLink {
        Callback fn;
        std::weak_ptr<State> state;

        void Sever() { MarkEnded(); }

    private:
        void OnDispose() override {
            if (const std::shared_ptr<State> owner = state.lock()) owner->OnEntryDisposed(*this);
        }
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int depth = 0;  ///< Deliveries running (nested ones count separately).
        int dead = 0;   ///< Disposed entries still in the vector.
        bool disposedDuringDelivery = false;
        bool severed = false;  ///< The owning list is gone.

        ~State() {
            for (auto& entry : entries)
                entry->Sever();
        }

        void OnEntryDisposed(Entry& entry) {
            ++dead;
            if (depth > 0) {
                disposedDuringDelivery = true;  // its callback may be on the stack; release it later
                return;
            }
            const Callback released = std::move(entry.fn);  // captures go now, after the bookkeeping
            if (dead * 2 >= static_cast<int>(entries.size())) Compact();
        }

        void AfterDelivery() {
            if (dead > 0 && (disposedDuringDelivery || dead * 2 >= static_cast<int>(entries.size())))
                Compact();
        }

        // Removes disposed entries, keeping order. Their callbacks are destroyed only once the
        // vector is consistent again, since their captures may run code that touches this list.
        void Compact() {
            std::vector<std::shared_ptr<Entry>> removed;
            removed.reserve(static_cast<std::size_t>(dead));
            std::size_t kept = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->IsDisposed()) {
                    removed.push_back(std::move(entries[i]));
                } else {
                    if (kept != i) entries[kept] = std::move(entries[i]);
                    ++kept;
                }
            }
            entries.resize(kept);
            dead = 0;
            disposedDuringDelivery = false;
            for (auto& entry : removed) {
                const Callback released = std::move(entry->fn);
            }
        }

        void SeverAll() {
            severed = true;
            for (auto& entry : entries)
                entry->Sever();
            dead = static_cast<int>(entries.size());
            disposedDuringDelivery = true;
            if (depth == 0) Compact();
        }
    };

    // Marks a delivery as running; when the outermost one ends, disposed entries are removed.
    class DeliveryScope {
    public:
        explicit DeliveryScope(State& state) : _state(state) { ++_state.depth; }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
        ~DeliveryScope() {
            if (--_state.depth == 0) _state.AfterDelivery();
        }

    private:
        State& _state;
    };

    std::shared_ptr<Entry> AddEntry(Callback fn) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        entry->state = _state;
        _state->entries.push_back(entry);
        return entry;
    }

    std::shared_ptr<State> _state;
};

}  // namespace eng::detail
