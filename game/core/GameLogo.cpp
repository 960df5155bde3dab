/*
 * Moves a slider by damping the shown progress towards a target that grows linearly with elapsed
 * time, so the bar trails the target.
 */
#include "game/core/GameLogo.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"

namespace game {

void GameLogo::Reflect(eng::Fields& f) {
    f("_slider", _slider);
    f("_totalDuration", _totalDuration);
    f("_smoothTime", _smoothTime);
}

void GameLogo::LateUpdate() {
    // A duration of 0 or less aims straight at full and avoids the division.
    const float target = _totalDuration > 0 ? eng::Mathf::Clamp01(_timeElapsed / _totalDuration) : 1.f;
    _curProgress =
        eng::Mathf::SmoothDamp(_curProgress, target, _velocity, _smoothTime, eng::Time::DeltaTime());
    if (eng::Slider* slider = _slider.Get()) slider->SetValue(_curProgress);
    _timeElapsed += eng::Time::DeltaTime();
}

}  // namespace game
