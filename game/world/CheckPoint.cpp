/*
 * Passes a player's contact with the trigger on to the owning chunk and ignores other colliders.
 */
#include "game/world/CheckPoint.h"

#include "game/world/Chunk.h"
#include "game/world/PlayerCheck.h"

namespace game {

void CheckPoint::OnTriggerEnter(eng::Collider& other) {
    if (!PlayerCheck::IsPlayer(other)) return;
    if (Chunk* chunk = GetChunk()) chunk->PlayerEntering();
}

}  // namespace game
