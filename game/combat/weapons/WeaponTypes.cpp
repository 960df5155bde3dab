/*
 * Makes the combat enums, components and the abstract missile base known to the type registry.
 * Each entry ties a C++ type to the string that data uses for it, so the string is part of the
 * data format and must survive a rename of the C++ type. No objects are created here and no state
 * is kept in this code.
 */
#include "game/combat/weapons/WeaponTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/combat/fx/TracerFx.h"
#include "game/combat/missiles/CannonForwardMovingMissile.h"
#include "game/combat/missiles/ForwardMovingMissile.h"
#include "game/combat/missiles/InstantMissile.h"
#include "game/combat/missiles/MeleeMissile.h"
#include "game/combat/missiles/MissileBase.h"
#include "game/combat/missiles/ShotGunMissile.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/MiniGunWeapon.h"
#include "game/combat/weapons/PistolWeapon.h"
#include "game/combat/weapons/RifleWeapon.h"
#include "game/combat/weapons/ShotGunWeapon.h"
#include "game/combat/weapons/TurretWeapon.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void RegisterWeaponTypes() {
    using eng::TypeRegistry;
    // The list is written out by hand, so a value added to WeaponClasses needs its own pair here;
    // nothing derives the names from the enum.
    TypeRegistry::Enum<WeaponClasses>("WeaponClasses", {{"Melee", WeaponClasses::Melee},
                                                        {"Pistol", WeaponClasses::Pistol},
                                                        {"Rifle", WeaponClasses::Rifle},
                                                        {"Shotgun", WeaponClasses::Shotgun},
                                                        {"Cannon", WeaponClasses::Cannon},
                                                        {"MiniGun", WeaponClasses::MiniGun}});
    // The same holds for WeaponStates: the names are separate from the enumerators and must be
    // kept in step with them.
    TypeRegistry::Enum<WeaponStates>("WeaponStates",
                                     {{"Idle", WeaponStates::Idle}, {"Firing", WeaponStates::Firing}});
    TypeRegistry::Component<WeaponBase>("WeaponBase");
    TypeRegistry::Component<PistolWeapon>("PistolWeapon");
    TypeRegistry::Component<RifleWeapon>("RifleWeapon");
    TypeRegistry::Component<ShotGunWeapon>("ShotGunWeapon");
    TypeRegistry::Component<MiniGunWeapon>("MiniGunWeapon");
    TypeRegistry::Component<MeleeWeapon>("MeleeWeapon");
    TypeRegistry::Component<TurretWeapon>("TurretWeapon");
    // Entered as abstract, so the concrete missiles below are the ones to put on an object.
    // WeaponBase, by contrast, is entered as an ordinary component.
    TypeRegistry::Abstract<MissileBase>("MissileBase");
    TypeRegistry::Component<ForwardMovingMissile>("ForwardMovingMissile");
    TypeRegistry::Component<CannonForwardMovingMissile>("CannonForwardMovingMissile");
    TypeRegistry::Component<InstantMissile>("InstantMissile");
    TypeRegistry::Component<ShotGunMissile>("ShotGunMissile");
    TypeRegistry::Component<MeleeMissile>("MeleeMissile");
    TypeRegistry::Component<FxPoolable>("FxPoolable");
    TypeRegistry::Component<ProjectilePoolable>("ProjectilePoolable");
    TypeRegistry::Component<TracerFx>("TracerFx");
}

}  // namespace game
