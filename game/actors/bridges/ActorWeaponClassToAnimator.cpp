/*
 * Listens to the visual's equipped objects and writes the class of each weapon added. Only
 * additions are watched, so after a removal the parameters keep the class of the last weapon
 * mounted.
 */
#include "game/actors/bridges/ActorWeaponClassToAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/actors/EquipObject.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void ActorWeaponClassToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    if (!_actorVisual) _actorVisual.Reset(GameObject().GetComponentInParent<ActorVisualBase>(true));
    ActorVisualBase* visual = _actorVisual.Get();
    if (!visual) return;
    visual->EquippedObjects()
        .ObserveAdd([this](int, EquipObject* const& equip) {
            const auto* weapon = dynamic_cast<const WeaponBase*>(equip);
            // Equipment that is not a weapon leaves both parameters as they are.
            if (!weapon) return;
            const int weaponClass = static_cast<int>(weapon->WeaponClass());
            SetInteger(_keyName, weaponClass);
            // The same number goes out under both names: a class numbered 2 is written as 2 and as
            // 2.0.
            SetFloat(_floatKeyName, static_cast<float>(weaponClass));
        })
        .AddTo(_compositeDisposable);
}

void ActorWeaponClassToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_actorVisual", _actorVisual);
    f("_floatKeyName", _floatKeyName);
}

}  // namespace game
