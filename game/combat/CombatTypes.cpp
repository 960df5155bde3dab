/*
 * Registers the combat components with the engine's type registry, each under a string equal to
 * its class name, the controller base class included.
 */
#include "game/combat/CombatTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/CombatManager.h"
#include "game/combat/controllers/ManualWeaponController.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/controllers/SingleTargetWeaponController.h"
#include "game/combat/controllers/SpreadWeaponController.h"
#include "game/combat/targets/Target.h"
#include "game/combat/targets/TargetPointer.h"
#include "game/combat/targets/TargetsManager.h"

namespace game {

void RegisterCombatTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<CombatManager>("CombatManager");
    TypeRegistry::Component<TargetsManager>("TargetsManager");
    TypeRegistry::Component<Target>("Target");
    TypeRegistry::Component<TargetPointer>("TargetPointer");
    // The declaration comes in through the headers of the controllers derived from it.
    TypeRegistry::Component<WeaponController>("WeaponController");
    TypeRegistry::Component<SingleTargetWeaponController>("SingleTargetWeaponController");
    TypeRegistry::Component<PlayerWeaponController>("PlayerWeaponController");
    // The class adds nothing to WeaponController, but its own name keeps the two apart in the
    // registry.
    TypeRegistry::Component<ManualWeaponController>("ManualWeaponController");
    TypeRegistry::Component<SpreadWeaponController>("SpreadWeaponController");
}

}  // namespace game
