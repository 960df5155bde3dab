// An ability the soldier carries: it stores a charge that his hits fill and a
// tap releases. Charging shows a small effect; a release in play empties the
// charge, shows the burst and deals damage per charge point to every target in
// range.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class GameObject;
}

namespace game {

class AbilityController;
class GameManager;

class AbilityBase : public eng::Component {
public:
    /// The stored charge, 0 .. max charge.
    const eng::ReadOnlyObservableValue<int>& CurrentCharge() const { return _currentCharge; }
    int MaxCharge() const { return _maxCharge; }
    int DamagePerCharge() const { return _damagePerCharge; }
    /// Release radius. [Units: m]
    float Range() const { return _range; }

    /// Binds the ability to its controller and listens to its taps (a second Init rebinds).
    void Init(AbilityController& abilityController);
    /// Adds chargeAmount (negative takes away), kept within 0 .. max charge; shows the charge effect.
    void Charge(int chargeAmount);
    /// In play with a charge: empties it and releases charge x damage per charge.
    void Use();
    /// Back to an empty charge (a soldier's new life).
    void ResetCharge() { _currentCharge.SetValue(0); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void ShowEffect(const eng::AssetRef<eng::GameObject>& effect) const;

    /// Damage per charge point on release. [Limit: >= 0]
    int _damagePerCharge = 1;
    /// [Limit: >= 0]
    int _maxCharge = 10;
    eng::AssetRef<eng::GameObject> _effectTemplate;  ///< A pooled effect (with its sound) shown on release.
    eng::AssetRef<eng::GameObject> _chargeTemplate;  ///< A pooled effect shown on every charge.
    /// [Limit: >= 0] [Units: m]
    float _range = 10.5f;

    eng::ObservableValue<int> _currentCharge{0};
    eng::Ref<AbilityController> _abilityController;
    eng::Ref<GameManager> _gameManager;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
