/*
 * Registers the core scene components, the configuration types and the abstract pool base under
 * fixed string names. Each kind has its own registry call, so a new type must go through the one
 * that fits it.
 */
#include "game/core/CoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/DestroyByTimer.h"
#include "game/core/GameLogo.h"
#include "game/core/GameLogs.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameModel.h"
#include "game/core/InitialLoader.h"
#include "game/core/LayerCollisionTable.h"
#include "game/core/Pool.h"

namespace game {

void RegisterCoreTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<GameModel>("GameModel");
    TypeRegistry::Component<GameManager>("GameManager");
    TypeRegistry::Component<Pool>("Pool");
    TypeRegistry::Component<LayerCollisionTable>("LayerCollisionTable");
    // Config entries are data objects that components refer to, unlike the Component entries,
    // which sit on game objects.
    TypeRegistry::Config<LayerCollisionConfig>("LayerCollisionConfig");
    TypeRegistry::Component<DestroyByTimer>("DestroyByTimer");
    TypeRegistry::Component<InitialLoader>("InitialLoader");
    TypeRegistry::Component<GustStart>("GustStart");
    TypeRegistry::Component<GameLogs>("GameLogs");
    TypeRegistry::Component<GameLogo>("GameLogo");
    TypeRegistry::Abstract<PoolableObject>("PoolableObject");
    TypeRegistry::Config<GameManagerConfig>("GameManagerConfig");
    TypeRegistry::Config<GameLogsConfig>("GameLogsConfig");
    TypeRegistry::Config<LevelSet>("LevelSet");
}

}  // namespace game
