// A numeric characteristic of a game object (health points, movement speed):
// an authored base value plus temporary additive affectors, each registered
// under a handle its owner keeps, so an owner adds and later removes exactly
// its own contribution. The sum is published through ResultValue.
#pragma once

#include <map>

#include "engine/rx/ObservableValue.h"

namespace game {

template <class T>
class Stat {
public:
    /// A handle naming one affector by identity; it carries nothing else.
    class Item {};

    Stat() = default;
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;
    virtual ~Stat() = default;

    /// Registers amount under item and recalculates. Ignored for a null or already registered
    /// item (the first amount stays).
    void AddAffector(const Item* item, T amount) {
        if (!item || _affectors.contains(item)) return;
        _affectors.emplace(item, amount);
        RecalculateAffectors();
    }
    /// Removes item's amount and recalculates. Ignored for a null or unregistered item.
    void RemoveAffector(const Item* item) {
        if (!item || _affectors.erase(item) == 0) return;
        RecalculateAffectors();
    }

    /// Sums the affectors and publishes base + sum (subscribers hear only a change).
    virtual void RecalculateAffectors() = 0;
    virtual T GetValue() const = 0;

    const eng::ReadOnlyObservableValue<T>& ResultValue() const { return _resultValue; }

    T BaseValue() const { return _baseValue; }
    /// The authored base; takes effect at the next recalculation.
    T& AuthoredBaseValue() { return _baseValue; }

protected:
    void Recalculate() {
        T sum{};
        for (const auto& [item, amount] : _affectors)
            sum += amount;
        _affectorsValue = sum;
        _resultValue.SetValue(_baseValue + _affectorsValue);
    }

    T _baseValue{};
    T _affectorsValue{};
    std::map<const Item*, T> _affectors;
    eng::ObservableValue<T> _resultValue{T{}};
};

/// Whole-number stat (health points). GetValue computes base + affectors on the spot.
class IntStat final : public Stat<int> {
public:
    void RecalculateAffectors() override { Recalculate(); }
    int GetValue() const override { return _baseValue + _affectorsValue; }
};

/// Real-valued stat (movement speed). GetValue reads the published result.
class FloatStat final : public Stat<float> {
public:
    void RecalculateAffectors() override { Recalculate(); }
    float GetValue() const override { return _resultValue.Value(); }
};

}  // namespace game
