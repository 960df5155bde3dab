#pragma once

namespace game {

/// Transporters, ropes, the drop ship and the carriers.
void RegisterCarriersTypes();

}  // namespace game
