#pragma once

namespace game {

/// Level objects, chunks, the catalogue and the navigation upkeep.
void RegisterWorldTypes();

}  // namespace game
