// A piece of equipment (a weapon) mounted on an actor's visual. The renter
// hands it its owner, which finishes the pooled object's set-up.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/ObservableValue.h"
#include "game/actors/Actor.h"
#include "game/core/PoolableObject.h"

namespace game {

class EquipObject : public PoolableObject {
public:
    const eng::ReadOnlyObservableValue<eng::Ref<Actor>>& OwnerActor() const { return _actor; }
    /// Records the owner, then announces that the object is set up.
    virtual void AssignToActor(Actor* actor) {
        _actor.SetValue(actor);
        InitializationFinished();
    }

private:
    eng::ObservableValue<eng::Ref<Actor>> _actor;
};

}  // namespace game
