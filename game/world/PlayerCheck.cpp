#include "game/world/PlayerCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

bool Carries(const eng::GameObject& object, const eng::TypeInfo& player) {
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed() && player.isInstance(*component)) return true;
    }
    return false;
}

}  // namespace

bool PlayerCheck::IsPlayer(const eng::Collider& collider) {
    // Found by the name templates use for it, so the level objects need not know the actor classes.
    const eng::TypeInfo* player = eng::TypeRegistry::Find("Player");
    if (!player || !player->isInstance) return false;
    if (Carries(collider.GameObject(), *player)) return true;
    const eng::Rigidbody* body = collider.Rigidbody();
    return body && Carries(body->GameObject(), *player);
}

}  // namespace game
