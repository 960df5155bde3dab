#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/CameraPoint.h"
#include "game/world/CheckPoint.h"
#include "game/world/Chunk.h"
#include "game/world/Environment.h"
#include "game/world/FinishPoint.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/Obstacle.h"
#include "game/world/PlayerPaintPercentCounter.h"
#include "game/world/SimpleLevelObject.h"
#include "game/world/VertexPainter.h"

namespace game {

void RegisterWorldTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Abstract<LevelObjectBase>("LevelObjectBase");
    TypeRegistry::Component<SimpleLevelObject>("SimpleLevelObject");
    TypeRegistry::Component<Environment>("Environment");
    TypeRegistry::Component<FinishPoint>("FinishPoint");
    TypeRegistry::Component<CheckPoint>("CheckPoint");
    TypeRegistry::Component<CameraPoint>("CameraPoint");
    TypeRegistry::Component<Chunk>("Chunk");
    TypeRegistry::Component<GameLocalNavMeshBuilder>("GameLocalNavMeshBuilder");
    TypeRegistry::Component<VertexPainter>("VertexPainter");
    TypeRegistry::Component<PlayerPaintPercentCounter>("PlayerPaintPercentCounter");
    TypeRegistry::Component<Obstacle>("Obstacle");
    TypeRegistry::Config<LevelObjectsConfig>("LevelObjectsConfig");
}

}  // namespace game
