// What a carried soldier does with the path drawn for him once he is set
// down: he goes on from the point nearest to where he stands, instead of
// walking back for the points the ride carried him past (and, at a
// transporter's start, riding again).
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/ObservableList.h"

namespace game {

class Actor;

/// Drops the points before the one nearest to position; an empty list stays empty.
void DropPointsBehind(eng::ObservableList<eng::Vector3>& points, const eng::Vector3& position);
/// For the session's soldier, DropPointsBehind on the path he is walking; nothing for anyone else.
void ResumePathAfterRide(const Actor& rider);

}  // namespace game
