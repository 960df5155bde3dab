#include "game/ai/AiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ai/EnemyBase.h"

namespace game {

void RegisterAiTypes() {
    eng::TypeRegistry::Component<EnemyBase>("EnemyBase");
}

}  // namespace game
