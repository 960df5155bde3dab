// Which way a transporter carries: only towards its end point, only back to
// its start point, or both ways.
#pragma once

#include <cstdint>

namespace game {

enum class Directions : int32_t {
    Forward = 0,  ///< From the start point to the end point only.
    Back = 1,     ///< From the end point to the start point only.
    Both = 3,     ///< Either way.
};

/// True when a transporter going this way carries an actor from the start point (fromStart) or
/// from the end point.
constexpr bool CarriesFrom(Directions direction, bool fromStart) {
    switch (direction) {
        case Directions::Forward:
            return fromStart;
        case Directions::Back:
            return !fromStart;
        case Directions::Both:
            return true;
    }
    return false;
}

}  // namespace game
