// Which shooting clip a weapon class plays: its length, with the weapon's fire
// rate, sets how fast the shooting animation runs (one fire event per run).
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "game/combat/weapons/WeaponClasses.h"

namespace game {

struct ShootingClipSetting {
    WeaponClasses _weaponClass = WeaponClasses::Melee;
    eng::AssetRef<eng::AnimationClip> _clip;

    void Reflect(eng::Fields& f) {
        f("_weaponClass", _weaponClass);
        f("_clip", _clip);
    }
};

}  // namespace game
