/*
 * Filters trigger contacts down to the player's and publishes this room on the matching enter or
 * exit stream.
 */
#include "game/world/doors/Room.h"

#include "game/world/PlayerCheck.h"

namespace game {

void Room::OnTriggerEnter(eng::Collider& other) {
    if (PlayerCheck::IsPlayer(other)) _onPlayerEnter.Publish(this);
}

void Room::OnTriggerExit(eng::Collider& other) {
    if (PlayerCheck::IsPlayer(other)) _onPlayerExit.Publish(this);
}

}  // namespace game
