/*
 * Registers the game event kinds, workers, manager and config with the engine's type registry
 * under their text names.
 */
#include "game/combat/events/GameEventsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/events/FinalKillGameEventWorker.h"
#include "game/combat/events/GameEventsManager.h"
#include "game/combat/events/GameEventsManagerConfig.h"
#include "game/combat/events/SlowMoGameEventWorker.h"

namespace game {

void RegisterGameEventsTypes() {
    using eng::TypeRegistry;
    // A kind added to the enum needs a row here too, and a case in EventTypeName to be logged by
    // name.
    TypeRegistry::Enum<GameEventTypes>("GameEventTypes", {{"None", GameEventTypes::None},
                                                          {"FinalKill", GameEventTypes::FinalKill},
                                                          {"SlowMo", GameEventTypes::SlowMo}});
    // Registered as abstract although it declares no pure virtual method; templates carry one of
    // the workers below.
    TypeRegistry::Abstract<GameEventWorkerBase>("GameEventWorkerBase");
    TypeRegistry::Component<SlowMoGameEventWorker>("SlowMoGameEventWorker");
    TypeRegistry::Component<FinalKillGameEventWorker>("FinalKillGameEventWorker");
    TypeRegistry::Component<GameEventsManager>("GameEventsManager");
    TypeRegistry::Config<GameEventsManagerConfig>("GameEventsManagerConfig");
}

}  // namespace game
