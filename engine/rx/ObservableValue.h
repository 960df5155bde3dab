#pragma once
// A value cell that notifies its subscribers synchronously when its value changes.
//
// - Assigning a value equal to the current one (==; pointers and handles compare by identity)
//   notifies nobody. A type without == notifies on every assignment.
// - Delivery runs over a snapshot of the subscribers taken when it starts (see EventStream).
// - Re-entrant changes nest: when a subscriber changes the value while being notified, the new value
//   reaches every subscriber before the outer notification continues. The outer notification then
//   goes on with the OUTER value: the subscribers after the one that made the change receive the
//   inner value first and the outer value last, so the last value they saw is not Value(). Subscribers
//   that must end on the current value read Value() instead of the argument.
//   Example: subscribers A, B, C; value set to 1; B sets 2 when it sees 1. Delivery:
//   A(1) B(1) [A(2) B(2) C(2)] C(1), and Value() is 2.

#include <concepts>
#include <utility>

#include "engine/rx/ReadOnlyObservableValue.h"

namespace eng {

template <class T>
class ObservableValue : public ReadOnlyObservableValue<T> {
public:
    ObservableValue() requires std::default_initializable<T>
    = default;
    explicit ObservableValue(T initial) : ReadOnlyObservableValue<T>(std::move(initial)) {}

    /// Stores value and notifies the subscribers, unless it equals the current value.
    void SetValue(T value) {
        if (Same(this->_value, value)) return;
        this->_value = std::move(value);
        this->NotifyCurrent();
    }

    ObservableValue& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }

    /// Stores value and notifies the subscribers even when it equals the current value.
    void SetValueAndForceNotify(T value) {
        this->_value = std::move(value);
        this->NotifyCurrent();
    }

private:
    static bool Same(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }
};

}  // namespace eng
