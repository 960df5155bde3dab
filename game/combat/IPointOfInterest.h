// An event in the level that should turn nearby enemies' heads (a barrel
// breaking, a door bursting open).
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"

namespace game {

class IPointOfInterest {
public:
    virtual ~IPointOfInterest() = default;

    /// Publishes the object itself each time it triggers.
    virtual const eng::EventStream<IPointOfInterest*>& OnTriggerAsObservable() const = 0;
    /// Where the event happened.
    virtual eng::Vector3 GetWorldPos() const = 0;
};

}  // namespace game
