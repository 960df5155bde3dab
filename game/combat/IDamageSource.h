// Whoever deals damage, as target selection sees it: actors, missiles,
// explosive level objects.
#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/combat/Fractions.h"

namespace game {

class IDamageSource {
public:
    virtual ~IDamageSource() = default;

    /// Selects the row of the hostility table.
    virtual Fractions GetFraction() const = 0;
    /// Origin of range and sight measurements.
    virtual eng::Vector3 GetWorldPos() const = 0;
    /// Facing used to favour targets in front; shorter than 0.5 counts as no facing.
    virtual eng::Vector3 GetLookDir() const = 0;
    /// Equal to a receiver's id means "myself", never a target.
    virtual int64_t GetInstanceID() const = 0;
};

}  // namespace game
