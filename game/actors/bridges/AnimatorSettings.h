// Swaps animation clips by weapon class: the animator plays an override of its
// controller, and every weapon mounted on the visual installs the clips of its
// class's preset (a pistol's shot in place of the rifle's).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/weapons/WeaponClasses.h"

namespace eng {
class Animator;
class AnimatorOverrideController;
}  // namespace eng

namespace game {

class ActorVisualBase;

struct ClipSetting {
    std::string _stateName;  ///< The name of the clip replaced (as the controller names it).
    eng::AssetRef<eng::AnimationClip> _animationClip;

    void Reflect(eng::Fields& f) {
        f("_stateName", _stateName);
        f("_animationClip", _animationClip);
    }
};

struct WeaponClassPreset {
    WeaponClasses _weaponClass = WeaponClasses::Melee;
    std::vector<ClipSetting> _clipSettings;

    void Reflect(eng::Fields& f) {
        f("_weaponClass", _weaponClass);
        f("_clipSettings", _clipSettings);
    }
};

class AnimatorSettings : public eng::Component {
public:
    /// The override the animator plays, or nullptr (no animator, or it has no controller).
    const eng::AnimatorOverrideController* Override() const { return _animatorOverrideController.get(); }
    /// Installs the clips of the first preset of that class; nothing when none matches.
    void ApplyWeaponClass(WeaponClasses weaponClass);

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Animator> _animator;
    eng::Ref<ActorVisualBase> _actorVisual;
    std::vector<WeaponClassPreset> _weaponClassPresets;
    std::shared_ptr<eng::AnimatorOverrideController> _animatorOverrideController;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
