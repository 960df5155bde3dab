#pragma once

namespace game {

/// Analytics, advertisements, sound and haptics.
void RegisterServicesTypes();

}  // namespace game
