/*
 * Binds the C++ types of the actor area to the names by which content refers to them: stats,
 * actors, abilities, visuals, ragdolls, health bars and the bridges that feed animators. Each
 * entry pairs a template argument with a string, and the kind of call tells components, abstract
 * bases and configuration types apart. Two animation event handlers are also registered as methods
 * that can be found by name. RegisterGameTypes calls this function along with those of the other
 * areas, and it has to run before content that uses these names is loaded.
 */
#include "game/actors/ActorsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/actors/DamageReceiverPriorityChanger.h"
#include "game/actors/EquipObject.h"
#include "game/actors/Player.h"
#include "game/actors/PlayerFollow.h"
#include "game/actors/Stats.h"
#include "game/actors/abilities/AbilityBase.h"
#include "game/actors/abilities/AbilityController.h"
#include "game/actors/abilities/PowerWaveAbility.h"
#include "game/actors/bridges/ActorAnimationEventReceiver.h"
#include "game/actors/bridges/ActorAttackingStatesToAnimator.h"
#include "game/actors/bridges/ActorDeathToAnimator.h"
#include "game/actors/bridges/ActorMovingDirectionToAnimator.h"
#include "game/actors/bridges/ActorMovingStatesToAnimator.h"
#include "game/actors/bridges/ActorWeaponClassToAnimator.h"
#include "game/actors/bridges/AnimatorSettings.h"
#include "game/actors/bridges/GameCameraTypeToAnimator.h"
#include "game/actors/bridges/GameModelBoolParamToAnimator.h"
#include "game/actors/bridges/GameStatesToAnimator.h"
#include "game/actors/bridges/GoalStateToAnimator.h"
#include "game/actors/bridges/MainMenuStatesToAnimator.h"
#include "game/actors/bridges/PlayerDeathToAnimator.h"
#include "game/actors/bridges/PlayerMovingStatesToAnimator.h"
#include "game/actors/bridges/TriggerStateToAnimator.h"
#include "game/actors/bridges/WeaponStateToAnimator.h"
#include "game/actors/healthbar/AlignToCamera.h"
#include "game/actors/healthbar/HealthBar.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/actors/ragdoll/DeathPositionMarker.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/EnemyVisual.h"
#include "game/actors/visual/EnemyVisualController.h"
#include "game/actors/visual/PlayerVisual.h"
#include "game/actors/visual/PlayerVisualController.h"

namespace game {

void RegisterActorsTypes() {
    using eng::TypeRegistry;
    // The string is the name content uses and is not derived from the class. Renaming a class must
    // therefore leave its string alone, or existing content would no longer find the type.
    TypeRegistry::Component<Stats>("Stats");
    // ActorStats extends Stats but has an entry of its own: an object that names plain "Stats"
    // gets no movement speed.
    TypeRegistry::Component<ActorStats>("ActorStats");
    // Registered as a component and not as an abstract base, since a plain actor is usable as it
    // stands; its OnDeath hook has an empty body.
    TypeRegistry::Component<Actor>("Actor");
    TypeRegistry::Component<Player>("Player");
    TypeRegistry::Component<AbilityController>("AbilityController");
    TypeRegistry::Component<AbilityBase>("AbilityBase");
    TypeRegistry::Component<PowerWaveAbility>("PowerWaveAbility");
    TypeRegistry::Component<PlayerFollow>("PlayerFollow");
    TypeRegistry::Component<EquipObject>("EquipObject");
    TypeRegistry::Component<DamageReceiverPriorityChanger>("DamageReceiverPriorityChanger");
    // An abstract entry, because objects carry a concrete controller. Actor holds its reference by
    // this base type and looks the component up by it, so it needs no knowledge of which
    // controller is present.
    TypeRegistry::Abstract<ActorVisualControllerBase>("ActorVisualControllerBase");
    TypeRegistry::Component<PlayerVisualController>("PlayerVisualController");
    TypeRegistry::Component<EnemyVisualController>("EnemyVisualController");
    TypeRegistry::Component<ActorVisualBase>("ActorVisualBase");
    TypeRegistry::Component<PlayerVisual>("PlayerVisual");
    TypeRegistry::Component<EnemyVisual>("EnemyVisual");
    // Has no include of its own name above; its declaration arrives through one of the other
    // headers.
    TypeRegistry::Component<EnemyVisualHumanoid>("EnemyVisualHumanoid");
    TypeRegistry::Component<ActorRagdoll>("ActorRagdoll");
    TypeRegistry::Component<DeathPositionMarker>("DeathPositionMarker");
    TypeRegistry::Component<HealthBar>("HealthBar");
    TypeRegistry::Component<AlignToCamera>("AlignToCamera");
    TypeRegistry::Component<HealthBarController>("HealthBarController");
    // The one configuration type in this function, so it goes through Config where its neighbours
    // use Component.
    TypeRegistry::Config<HealthBarControllerConfig>("HealthBarControllerConfig");
    // Like the visual controller base, this is registered as abstract, while the concrete bridges
    // below are components with their own names.
    TypeRegistry::Abstract<ParamsToAnimatorBase>("ParamsToAnimatorBase");
    TypeRegistry::Component<ActorMovingStatesToAnimator>("ActorMovingStatesToAnimator");
    TypeRegistry::Component<ActorMovingDirectionToAnimator>("ActorMovingDirectionToAnimator");
    TypeRegistry::Component<ActorDeathToAnimator>("ActorDeathToAnimator");
    TypeRegistry::Component<ActorAttackingStatesToAnimator>("ActorAttackingStatesToAnimator");
    TypeRegistry::Component<ActorWeaponClassToAnimator>("ActorWeaponClassToAnimator");
    TypeRegistry::Component<AnimatorSettings>("AnimatorSettings");
    TypeRegistry::Component<PlayerDeathToAnimator>("PlayerDeathToAnimator");
    TypeRegistry::Component<PlayerMovingStatesToAnimator>("PlayerMovingStatesToAnimator");
    TypeRegistry::Component<WeaponStateToAnimator>("WeaponStateToAnimator");
    TypeRegistry::Component<GameStatesToAnimator>("GameStatesToAnimator");
    TypeRegistry::Component<MainMenuStatesToAnimator>("MainMenuStatesToAnimator");
    TypeRegistry::Component<GameModelBoolParamToAnimator>("GameModelBoolParamToAnimator");
    TypeRegistry::Component<GameCameraTypeToAnimator>("GameCameraTypeToAnimator");
    TypeRegistry::Component<GoalStateToAnimator>("GoalStateToAnimator");
    TypeRegistry::Component<TriggerStateToAnimator>("TriggerStateToAnimator");
    TypeRegistry::Component<ActorAnimationEventReceiver>("ActorAnimationEventReceiver");
    // Ties a name to a member function of the receiver, so the handler can be reached by its text
    // name. The component entry alone lists no methods: a further handler needs its own Method
    // line, with the string and the member pointer kept in step.
    TypeRegistry::Method<ActorAnimationEventReceiver>("OnFireEvent",
                                                      &ActorAnimationEventReceiver::OnFireEvent);
    TypeRegistry::Method<ActorAnimationEventReceiver>("OnMeleeEvent",
                                                      &ActorAnimationEventReceiver::OnMeleeEvent);
}

}  // namespace game
