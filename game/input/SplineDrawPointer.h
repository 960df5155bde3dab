// The marker at the tip of the stroke being drawn: shown while a stroke with
// points is active in Draw, placed at the drawn line's smoothed tip and, when
// asked, turned along the line.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class InputDrawer;
class SplineDrawInput;

class SplineDrawPointer : public eng::Component {
public:
    bool Visible() const { return _inputEnabled && _isValidGameState && _pointsExists; }

    /// After the input drawer has moved the tip this frame.
    int ExecutionOrder() const override { return 20; }
    void OnCreate() override;
    void LateUpdate() override { Refresh(); }
    void OnDestroy() override { _compositeDisposable.Clear(); }
    /// "_visualRoot", "_alignRotation", "_inputDrawer".
    void Reflect(eng::Fields& f) override;

private:
    void Refresh();

    eng::Ref<eng::GameObject> _visualRoot;
    bool _alignRotation = true;
    eng::Ref<InputDrawer> _inputDrawer;
    bool _inputEnabled = false;
    bool _isValidGameState = false;
    bool _pointsExists = false;
    eng::Vector3 _chunkPos = eng::Vector3::Zero();
    eng::Ref<SplineDrawInput> _drawInput;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
