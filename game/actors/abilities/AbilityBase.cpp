/*
 * Stores charge up to a limit and spends it all in one use. Init ties the ability to a controller,
 * whose use event triggers Use; Use empties the charge, shows the effect and sends the damage back
 * through that same controller.
 */
#include "game/actors/abilities/AbilityBase.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Trace.h"
#include "game/actors/abilities/AbilityController.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/core/GameManager.h"

namespace game {

void AbilityBase::Reflect(eng::Fields& f) {
    f("_damagePerCharge", _damagePerCharge);
    f("_maxCharge", _maxCharge);
    f("_effectTemplate", _effectTemplate);
    f("_chargeTemplate", _chargeTemplate);
    f("_range", _range);
}

void AbilityBase::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
}

void AbilityBase::Init(AbilityController& abilityController) {
    // Drops the earlier subscription, so a repeated Init does not make one event call Use twice.
    _compositeDisposable.Clear();
    _abilityController.Reset(&abilityController);
    abilityController.OnAbilityUseAsObservable().Subscribe([this] { Use(); }).AddTo(_compositeDisposable);
}

void AbilityBase::Charge(int chargeAmount) {
    // With 2 charges, a limit of 3 and 5 added, the result is 3. The inner max keeps a negative
    // limit from putting the upper bound below zero, which std::clamp does not allow.
    _currentCharge.SetValue(std::clamp(_currentCharge.Value() + chargeAmount, 0, std::max(0, _maxCharge)));
    ShowEffect(_chargeTemplate);
}

void AbilityBase::Use() {
    const GameManager* manager = _gameManager.Get();
    // Outside the Game state the stored charge is kept, not spent.
    if (!manager || manager->GameState().Value() != GameStates::Game) return;
    const int charge = _currentCharge.Value();
    if (charge <= 0) return;
    // Damage uses the copy taken above: 3 charges at 10 damage each deal 30.
    _currentCharge.SetValue(0);
    eng::Trace::Record("ability", {{"value", "use"}, {"charge", charge}});
    ShowEffect(_effectTemplate);
    if (AbilityController* controller = _abilityController.Get())
        controller->MakeDamageInRange(_range, charge * _damagePerCharge);
}

void AbilityBase::ShowEffect(const eng::AssetRef<eng::GameObject>& effect) const {
    if (!effect) return;
    FxPoolable::Rent(effect, "Ability", Transform().Position(), Transform().Rotation());
}

void AbilityBase::OnDestroy() {
    // A destroyed ability must not answer the next tap.
    _compositeDisposable.Clear();
}

}  // namespace game
