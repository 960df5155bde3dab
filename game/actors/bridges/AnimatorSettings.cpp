/*
 * Puts an override controller in place of the animator's own and exchanges clips in it as weapons
 * are mounted. OnCreate builds the override once, then subscribes to the visual's equipment; each
 * added weapon leads to ApplyWeaponClass, which installs the clips of the matching preset. Without
 * an animator that has a controller, the component stays idle.
 */
#include "game/actors/bridges/AnimatorSettings.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "game/actors/EquipObject.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void AnimatorSettings::OnCreate() {
    if (!_animator) _animator.Reset(GameObject().GetComponent<eng::Animator>());
    if (!_actorVisual) _actorVisual.Reset(GameObject().GetComponentInParent<ActorVisualBase>(true));
    eng::Animator* animator = _animator.Get();
    if (!animator || !animator->SharedController()) {
        // Nothing to override: the clips would be installed into nothing.
        eng::Warn(GameObject().Name(), "AnimatorSettings has no animator with a controller",
                  "weapon classes do not change its clips");
        return;
    }
    _animatorOverrideController =
        std::make_shared<eng::AnimatorOverrideController>(animator->SharedController());
    // The override is also kept here, so later clip changes go into it without setting a
    // controller again.
    animator->SetController(_animatorOverrideController);
    if (ActorVisualBase* visual = _actorVisual.Get()) {
        visual->EquippedObjects()
            .ObserveAdd([this](int, EquipObject* const& equip) {
                if (const auto* weapon = dynamic_cast<const WeaponBase*>(equip))
                    ApplyWeaponClass(weapon->WeaponClass());
            })
            .AddTo(_compositeDisposable);
    }
}

void AnimatorSettings::ApplyWeaponClass(WeaponClasses weaponClass) {
    // The method is public and can be called before OnCreate or on an idle component.
    if (!_animatorOverrideController) return;
    for (const WeaponClassPreset& preset : _weaponClassPresets) {
        if (preset._weaponClass != weaponClass) continue;
        // Only the listed states change; a state this preset doesn't name keeps the clip an
        // earlier weapon installed.
        for (const ClipSetting& setting : preset._clipSettings)
            _animatorOverrideController->SetClip(setting._stateName, setting._animationClip.Get());
        return;
    }
}

void AnimatorSettings::OnDestroy() {
    _compositeDisposable.Clear();
}

void AnimatorSettings::Reflect(eng::Fields& f) {
    f("_animator", _animator);
    f("_actorVisual", _actorVisual);
    f("_weaponClassPresets", _weaponClassPresets);
}

}  // namespace game
