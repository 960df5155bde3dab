#include "game/core/PoolableObject.h"

#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"

namespace game {

void PoolableObject::ReturnToPool() {
    if (_idleInPool) {
        // Queuing it twice would later rent the same object to two owners at once.
        eng::Warn("ReturnToPool", "'" + GameObject().Name() + "' is already in its pool", "ignored");
        return;
    }
    OnReturnToPool();
    _returned.Publish();
}

}  // namespace game
