/*
 * Registers the carrier components, the Directions enum and one method with the engine's type
 * registry, each under a string name. The names are written separately from the C++ identifiers,
 * so renaming a class does not change its registered name.
 */
#include "game/world/carriers/CarriersTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/carriers/CarrierBase.h"
#include "game/world/carriers/Directions.h"
#include "game/world/carriers/DropShip.h"
#include "game/world/carriers/Rope.h"
#include "game/world/carriers/RopeSegment.h"
#include "game/world/carriers/Transporter.h"
#include "game/world/carriers/TransporterPoint.h"

namespace game {

void RegisterCarriersTypes() {
    using eng::TypeRegistry;
    // Values come from the enum itself, so the jump from Back (1) to Both (3) carries over.
    TypeRegistry::Enum<Directions>(
        "Directions",
        {{"Forward", Directions::Forward}, {"Back", Directions::Back}, {"Both", Directions::Both}});
    TypeRegistry::Component<Transporter>("Transporter");
    TypeRegistry::Component<TransporterPoint>("TransporterPoint");
    TypeRegistry::Component<Rope>("Rope");
    TypeRegistry::Component<RopeSegment>("RopeSegment");
    TypeRegistry::Component<DropShip>("DropShip");
    TypeRegistry::Component<CarrierBase>("CarrierBase");
    TypeRegistry::Method<DropShip>("StartDrop", &DropShip::StartDrop);
}

}  // namespace game
