// How an actor is being moved at the moment.
#pragma once

#include <cstdint>

namespace game {

enum class MovingStates : int32_t {
    Idle = 0,          ///< Standing; the agent is on with no path.
    Moving = 1,        ///< Walking by its agent.
    Transporting = 2,  ///< Carried by a transporter; the agent is off.
    RopeFlight = 3,    ///< Hanging on a rope; the agent is off.
    Seat = 4,          ///< Sitting in a seat; the agent is off.
    Charge = 5,        ///< Rushing at the player; the charge AI drives the agent.
};

}  // namespace game
