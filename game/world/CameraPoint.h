// The position the game camera frames for its chunk, with the bounds the level
// maker drew around the playfield (an offset centre and a size; the camera
// itself uses only the position).
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"
#include "game/world/LevelObjectBase.h"

namespace game {

class CameraPoint : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::CameraPoint; }

    /// Metres from the point's position to the centre of its bounds.
    const eng::Vector3& BoundsCenter() const { return _boundsCenter; }
    void SetBoundsCenter(const eng::Vector3& center) { _boundsCenter = center; }
    /// Metres across the bounds along each world axis.
    const eng::Vector3& BoundsSize() const { return _boundsSize; }
    void SetBoundsSize(const eng::Vector3& size) { _boundsSize = size; }

    void Reflect(eng::Fields& f) override {
        f("_boundsCenter", _boundsCenter);
        f("_boundsSize", _boundsSize);
    }

private:
    eng::Vector3 _boundsCenter;
    eng::Vector3 _boundsSize;
};

}  // namespace game
