/*
 * Links a weapon's state to an integer animator parameter for as long as this component lives.
 */
#include "game/actors/bridges/WeaponStateToAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void WeaponStateToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    // A weapon that is not set is searched for through the parents; if none is found, nothing is
    // subscribed.
    if (!_weapon) _weapon.Reset(GameObject().GetComponentInParent<WeaponBase>(true));
    if (WeaponBase* weapon = _weapon.Get()) {
        weapon->WeaponState()
            .Subscribe([this](const WeaponStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
            .AddTo(_compositeDisposable);
    }
}

void WeaponStateToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_weapon", _weapon);
}

}  // namespace game
