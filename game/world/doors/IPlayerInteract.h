// Something the player interacts with by being there (a door, a zone).
#pragma once

#include "engine/rx/ReadOnlyObservableValue.h"

namespace game {

class IPlayerInteract {
public:
    virtual ~IPlayerInteract() = default;

    /// True while the player is interacting with the object.
    virtual const eng::ReadOnlyObservableValue<bool>& IsInteracted() const = 0;
};

}  // namespace game
