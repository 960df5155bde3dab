// One rentable look of a level object. A preset loader rents it under the
// object and binds it with Init; every binding drops the previous one.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/PoolableObject.h"

namespace game {

class LevelObjectBase;

class VisualVariant : public PoolableObject {
public:
    /// Stores the owner and announces the look initialised.
    virtual void Init(LevelObjectBase* levelObjectOwner);
    LevelObjectBase* Owner() const { return _levelObjectOwner.Get(); }

protected:
    eng::Ref<LevelObjectBase> _levelObjectOwner;
};

}  // namespace game
