/*
 * Sets the local scale of a transform between two authored values, following the progress that
 * ProgressSource delivers from OnCreate until OnDestroy.
 */
#include "game/world/visuals/ScaleProgressPercentIndicator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/doors/IProgressPercentTarget.h"
#include "game/world/visuals/ProgressSource.h"

namespace game {

void ScaleProgressPercentIndicator::Reflect(eng::Fields& f) {
    f("_target", _target);
    f("_scaleTransform", _scaleTransform);
    f("_startValure", _startValure);
    f("_endValue", _endValue);
    f("_curve", _curve);
}

void ScaleProgressPercentIndicator::Apply(float p) {
    eng::Transform* scaled = _scaleTransform.Get();
    if (!scaled) return;
    const float t = _curve.Evaluate(p);
    // Worked out per axis and not clamped: from 0 to 2 with t at 0.25 gives 0.5, and a curve
    // rising above 1 overshoots the end value.
    scaled->SetLocalScale(_startValure + (_endValue - _startValure) * t);
}

void ScaleProgressPercentIndicator::OnCreate() {
    _compositeDisposable.Clear();
    ProgressSource::Follow(
        *this, _target.Get(), [this](float p) { Apply(p); }, _compositeDisposable);
}

void ScaleProgressPercentIndicator::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
