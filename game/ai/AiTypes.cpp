/*
 * Ties the AI classes and their nested enums to text names in the type registry, all within one
 * call. Concrete classes are entered as components, shared bases as abstract types, and enums with
 * one name per value. The names are plain string literals, so renaming a class or enumerator in
 * C++ leaves its registered name as it was until the literal is edited as well.
 */
#include "game/ai/AiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ai/AIStateBase.h"
#include "game/ai/ActorAI.h"
#include "game/ai/Boss.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyAI.h"
#include "game/ai/EnemyBase.h"
#include "game/ai/Shooter.h"
#include "game/ai/spawners/BossSpawner.h"
#include "game/ai/spawners/EnemySpawner.h"
#include "game/ai/states/AIBossCannonState.h"
#include "game/ai/states/AILookAtPoint.h"
#include "game/ai/states/AIMoveToPositionState.h"
#include "game/ai/states/AIPatrolState.h"
#include "game/ai/states/AIStandingAttack.h"
#include "game/ai/states/AIStandingIdle.h"
#include "game/ai/states/AIStateCharge.h"
#include "game/ai/states/AIStateMoveInDirection.h"
#include "game/ai/states/AIStateMoveInPlayerDirection.h"
#include "game/ai/states/AIStateMoveToPlayer.h"
#include "game/ai/states/AIStateMoveToPlayerDirectly.h"
#include "game/ai/states/AIStateMoveToRandomPosition.h"
#include "game/ai/states/AITurretBase.h"
#include "game/ai/states/AITurretNoTarget.h"
#include "game/ai/states/AITurretPlayerTarget.h"

namespace game {

void RegisterAiTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<EnemyBase>("EnemyBase");
    // Enemy, Boss and Shooter add no members to EnemyBase; a separate entry for each is what lets
    // them be told apart by name.
    TypeRegistry::Component<Enemy>("Enemy");
    TypeRegistry::Component<Boss>("Boss");
    TypeRegistry::Component<Shooter>("Shooter");
    TypeRegistry::Component<ActorAI>("ActorAI");
    TypeRegistry::Component<EnemyAI>("EnemyAI");
    // AIStateBase leaves CanEnter and CanExit pure virtual, so no object of it can exist and it
    // cannot be entered as a component.
    TypeRegistry::Abstract<AIStateBase>("AIStateBase");
    TypeRegistry::Abstract<AIMoveToPositionState>("AIMoveToPositionState");
    TypeRegistry::Abstract<AIStateMoveInDirection>("AIStateMoveInDirection");
    TypeRegistry::Abstract<AITurretBase>("AITurretBase");
    // A new concrete state needs its own entry here, while ActorAI needs no change: it gathers
    // states through their common base class.
    TypeRegistry::Component<AIPatrolState>("AIPatrolState");
    TypeRegistry::Component<AIStateMoveToPlayer>("AIStateMoveToPlayer");
    TypeRegistry::Component<AIStateMoveToRandomPosition>("AIStateMoveToRandomPosition");
    TypeRegistry::Component<AIStateMoveInPlayerDirection>("AIStateMoveInPlayerDirection");
    TypeRegistry::Component<AIStateMoveToPlayerDirectly>("AIStateMoveToPlayerDirectly");
    TypeRegistry::Component<AILookAtPoint>("AILookAtPoint");
    TypeRegistry::Component<AIStateCharge>("AIStateCharge");
    TypeRegistry::Component<AIStandingAttack>("AIStandingAttack");
    TypeRegistry::Component<AIStandingIdle>("AIStandingIdle");
    TypeRegistry::Component<AITurretNoTarget>("AITurretNoTarget");
    TypeRegistry::Component<AITurretPlayerTarget>("AITurretPlayerTarget");
    TypeRegistry::Component<AIBossCannonState>("AIBossCannonState");
    // The enum is nested, so its name carries the owning class before the dot. The compiler does
    // not tie this list to the enum: an enumerator added to SubState stays without a name until a
    // pair is added here.
    TypeRegistry::Enum<AIStateCharge::SubState>("AIStateCharge.SubState",
                                                {{"Enter", AIStateCharge::SubState::Enter},
                                                 {"Prepare", AIStateCharge::SubState::Prepare},
                                                 {"Charging", AIStateCharge::SubState::Charging},
                                                 {"Rest", AIStateCharge::SubState::Rest},
                                                 {"Finished", AIStateCharge::SubState::Finished}});
    // The text maps to the enumerator itself, not to its number, so reordering the enum leaves
    // these pairs correct.
    TypeRegistry::Enum<AITurretNoTarget::TurretType>(
        "AITurretNoTarget.TurretType", {{"NoTarget", AITurretNoTarget::TurretType::NoTarget},
                                        {"RotatingAround", AITurretNoTarget::TurretType::RotatingAround}});
    TypeRegistry::Enum<AIBossCannonState::SubStates>("AIBossCannonState.SubStates",
                                                     {{"Idle", AIBossCannonState::SubStates::Idle},
                                                      {"Aiming", AIBossCannonState::SubStates::Aiming},
                                                      {"Firing", AIBossCannonState::SubStates::Firing}});
    TypeRegistry::Component<EnemySpawner>("EnemySpawner");
    TypeRegistry::Component<BossSpawner>("BossSpawner");
}

}  // namespace game
