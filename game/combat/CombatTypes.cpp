#include "game/combat/CombatTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/CombatManager.h"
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
}

}  // namespace game
