#include "game/actors/ActorsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/actors/DamageReceiverPriorityChanger.h"
#include "game/actors/EquipObject.h"
#include "game/actors/Player.h"
#include "game/actors/PlayerFollow.h"
#include "game/actors/Stats.h"

namespace game {

void RegisterActorsTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<Stats>("Stats");
    TypeRegistry::Component<ActorStats>("ActorStats");
    TypeRegistry::Component<Actor>("Actor");
    TypeRegistry::Component<Player>("Player");
    TypeRegistry::Component<PlayerFollow>("PlayerFollow");
    TypeRegistry::Component<EquipObject>("EquipObject");
    TypeRegistry::Component<DamageReceiverPriorityChanger>("DamageReceiverPriorityChanger");
}

}  // namespace game
