/*
 * Ties a projectile visual's particles and trails to its time out of the pool, and resets its
 * local pose on the way back.
 */
#include "game/combat/fx/ProjectilePoolable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/fx/EffectPlayback.h"

namespace game {

void ProjectilePoolable::OnAfterRentFromPool() {
    PoolableObject::OnAfterRentFromPool();
    PlayEffects(GameObject());
}

void ProjectilePoolable::OnBeforeReturnToPool() {
    ClearEffects(GameObject());
    Transform().SetLocalPosition(eng::Vector3::Zero());
    Transform().SetLocalRotation(eng::Quaternion::Identity());
}

}  // namespace game
