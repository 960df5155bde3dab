/*
 * Enters Component in the type registry as abstract, under the name "Component".
 */
#include "engine/assets/AssetTypes.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterAssetTypes() {
    TypeRegistry::Abstract<Component>("Component");
}

}  // namespace eng
