#include "game/actors/ActorsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Stats.h"

namespace game {

void RegisterActorsTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<Stats>("Stats");
    TypeRegistry::Component<ActorStats>("ActorStats");
    TypeRegistry::Component<Actor>("Actor");
}

}  // namespace game
