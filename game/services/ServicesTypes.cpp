#include "game/services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"

namespace game {

void RegisterServicesTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<AnalyticsManager>("AnalyticsManager");
    TypeRegistry::Component<MonetizationManager>("MonetizationManager");
}

}  // namespace game
