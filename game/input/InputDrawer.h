// Draws the stroke being drawn: a line that grows smoothly behind the chain
// (the chain grows in whole steps; the drawn length follows it with a short
// lag) and whose end turns red while the finger is over an unusable spot. Its
// tip is published for the tip marker.
#pragma once

#include "engine/math/Color.h"
#include "engine/rx/ObservableValue.h"
#include "game/input/SplineDrawerBase.h"

namespace game {

class InputDrawer : public SplineDrawerBase {
public:
    /// The tip of the drawn line, on the ground.
    const eng::ReadOnlyObservableValue<eng::Vector3>& CurLastSmoothPoint() const {
        return _curLastSmoothPoint;
    }
    float CurrentLength() const { return _curLenght; }
    float TargetLength() const { return _targetLenght; }

    void OnCreate() override;
    void LateUpdate() override;
    void Reflect(eng::Fields& f) override;

private:
    void Draw();

    eng::Color _colorValid{1, 0.92f, 0.016f, 1};
    eng::Color _colorInvalid{1, 0, 0, 1};
    float _lastPointSmoothTime = 0.2f;  ///< Seconds of the drawn length's lag.
    eng::ObservableValue<eng::Vector3> _curLastSmoothPoint{eng::Vector3::Zero()};
    float _lastPointSmoothVelocity = 0;
    float _curLenght = 0;
    float _targetLenght = 0;
    int _smoothedPointsCount = 0;
};

}  // namespace game
