/*
 * Works out the game's time scale from affectors near a focus point or from a held finger.
 * FromAffectors only returns a scale for its caller to use, while the routine started by
 * OnTouchesChanged applies its own through Set on each update. Both start from the scale eng::Time
 * currently holds, so each step builds on the last.
 */
#include "game/core/TimeScaleRules.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "game/core/GameModel.h"

namespace game {

void TimeScaleRules::Set(float timeScale) {
    _scale.SetValue(timeScale);
    eng::Time::SetTimeScale(timeScale);
    // The step follows the scale, so slow motion keeps its number of physics steps per real
    // second. The upper clamp keeps the step at the default for scales above 1.
    eng::Time::SetFixedDeltaTime(
        std::clamp(GameModel::DefaultFixedTimeStamp * timeScale, 0.005f, GameModel::DefaultFixedTimeStamp));
}

void TimeScaleRules::AddAffector(eng::Transform* affector) {
    if (!affector) return;
    for (const auto& existing : _affectors) {
        if (existing.Get() == affector) return;
    }
    _affectors.emplace_back(affector);
}

void TimeScaleRules::RemoveAffector(eng::Transform* affector) {
    std::erase_if(_affectors, [&](const eng::Ref<eng::Transform>& t) { return t.Get() == affector; });
}

float TimeScaleRules::FromAffectors(const eng::Vector3& focus) {
    const GameManagerConfig& config = _config();
    float minimum = 1;
    for (const auto& affector : _affectors) {
        const eng::Transform* t = affector.Get();
        if (!t) continue;
        const float d = eng::Vector3::Distance(focus, t->Position());
        // The distance as a share of the maximum: 5 of 20 gives 0.25, and 20 or more gives 1. A
        // maximum of zero or less treats the affector as far away and avoids the division.
        const float k = config.GameTimeScaleMaxAffectorDistance > 0
                            ? eng::Mathf::Clamp01(d / config.GameTimeScaleMaxAffectorDistance)
                            : 1.f;
        const float v = eng::Mathf::Lerp(config.GameTimeScaleMin, config.GameTimeScaleMax,
                                         config.GameTimeAutoScaleCurve.Evaluate(k));
        minimum = std::min(minimum, v);
    }
    const float current = eng::Time::TimeScale();
    if (minimum > current) {
        // _restoreVelocity is the state SmoothDamp carries from one call to the next.
        return eng::Mathf::SmoothDamp(current, config.GameTimeScaleDefault, _restoreVelocity,
                                      config.GameTimeScaleRestoringTime, eng::Time::DeltaTime());
    }
    return minimum;
}

void TimeScaleRules::OnTouchesChanged(bool hasTouches, bool inPlay) {
    _hasTouches = hasTouches;
    if (!inPlay) return;
    if (hasTouches) {
        if (!_prevTouch) {
            _speedUp = true;
            _speedUpRoutine = eng::Scheduler::Current().EveryUpdate([this] { SpeedUpStep(); });
        }
    } else {
        // The routine keeps running after the finger lifts: SpeedUpStep then uses the down
        // acceleration and curve until OnStateChanged or Stop disposes of it.
        _speedUp = false;
    }
    _prevTouch = hasTouches;
}

void TimeScaleRules::OnStateChanged(bool inPlay) {
    _speedUpRoutine.Dispose();
    if (inPlay) return;
    _speedUp = false;
    _prevTouch = false;
}

void TimeScaleRules::SpeedUpStep() {
    const GameManagerConfig& config = _config();
    const float accel = _hasTouches ? config.GameTimeScaleUpAccel : config.GameTimeScaleDownAccel;
    // Unscaled time keeps the ramp independent of the scale it is changing.
    _speedFactor.SetValue(eng::Mathf::Clamp01(_speedFactor.Value() + accel * eng::Time::UnscaledDeltaTime()));
    const eng::Curve& curve = _hasTouches ? config.GameTimeScaleUpCurve : config.GameTimeScaleDownCurve;
    const float blend = curve.Evaluate(_speedFactor.Value());
    // Blends from the current scale, so repeated steps close in on the maximum: from 1 towards 2
    // at blend 0.5 gives 1.5, then 1.75.
    Set(eng::Mathf::Lerp(eng::Time::TimeScale(), config.GameTimeScaleMax, blend));
}

int TimeScaleRules::AffectorCount() const {
    return static_cast<int>(std::count_if(_affectors.begin(), _affectors.end(),
                                          [](const eng::Ref<eng::Transform>& t) { return bool(t); }));
}

}  // namespace game
