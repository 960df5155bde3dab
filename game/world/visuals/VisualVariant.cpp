/*
 * Binds a rented look to its owner, storing it before announcing initialisation.
 */
#include "game/world/visuals/VisualVariant.h"

#include "game/world/LevelObjectBase.h"

namespace game {

void VisualVariant::Init(LevelObjectBase* levelObjectOwner) {
    _levelObjectOwner.Reset(levelObjectOwner);
    InitializationFinished();
}

}  // namespace game
