// Registers the shop's components and configuration types by name.
#pragma once

namespace game {

void RegisterShopTypes();

}  // namespace game
