// Registers the types the asset layer itself lets content name: "Component"
// as the base every component matches ("ref:Door#Component"). Idempotent; apps
// and tests call it at start-up with the other Register...Types functions.
#pragma once

namespace eng {

void RegisterAssetTypes();

}  // namespace eng
