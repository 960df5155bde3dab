/*
 * Builds one tween from the authored fields when it is first needed and keeps it for replay. Play,
 * Restart and Complete create it through Get, while Pause and Rewind do nothing before it exists.
 * Auto-kill is off, so it outlives completion and is killed in OnDestroy.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace eng {

Tween& TweenAnimation::Get() {
    // A completed tween still reads active here, so later changes to the fields do not reach it.
    if (_tween.IsActive()) return _tween;
    eng::Transform& t = Transform();
    switch (_type) {
        case TweenAnimationType::LocalMove:
            // A relative end is worked out once, from the pose at creation: at x = 2 with an end
            // value of 3 the tween goes to 5, on replays too.
            _tween = Tween::LocalMove(t, _relative ? t.LocalPosition() + _endValue : _endValue, _duration);
            break;
        case TweenAnimationType::Move:
            _tween = Tween::Move(t, _relative ? t.Position() + _endValue : _endValue, _duration);
            break;
        case TweenAnimationType::LocalRotate:
            // Turning through the angles keeps a relative 360 a full turn.
            _tween = Tween::LocalRotate(t, _relative ? t.LocalEulerAngles() + _endValue : _endValue,
                                        _duration, RotateMode::FastBeyond360);
            break;
        case TweenAnimationType::Scale:
            _tween = Tween::Scale(t, _endValue, _duration);
            break;
        case TweenAnimationType::PunchPosition:
            _tween = Tween::PunchPosition(t, _endValue, _duration, _vibrato, _elasticity);
            break;
        case TweenAnimationType::PunchRotation:
            _tween = Tween::PunchRotation(t, _endValue, _duration, _vibrato, _elasticity);
            break;
        case TweenAnimationType::PunchScale:
            _tween = Tween::PunchScale(t, _endValue, _duration, _vibrato, _elasticity);
            break;
    }
    if (_useEaseCurve) {
        _tween.SetEase(_easeCurve);
    } else {
        _tween.SetEase(_ease);
    }
    _tween.SetDelay(_delay).SetLoops(_loops, _loopType).SetUpdate(_unscaledTime).SetAutoKill(false);
    // New tweens run by themselves, so this one is held until Play or Restart sets it going.
    _tween.Pause();
    return _tween;
}

void TweenAnimation::Play() {
    Get().Play();
}

void TweenAnimation::Pause() {
    _tween.Pause();
}

void TweenAnimation::Restart() {
    Get().Restart();
}

void TweenAnimation::Rewind() {
    _tween.Rewind();
}

void TweenAnimation::Complete() {
    Get().Complete();
}

void TweenAnimation::OnStart() {
    if (_autoPlay) Play();
}

void TweenAnimation::OnDestroy() {
    _tween.Kill();
}

void TweenAnimation::Reflect(Fields& f) {
    f("tweenType", _type);  // "type" names the component in a template
    f("endValue", _endValue);
    f("relative", _relative);
    f("duration", _duration);
    f("delay", _delay);
    f("ease", _ease);
    f("useEaseCurve", _useEaseCurve);
    f("easeCurve", _easeCurve);
    f("loops", _loops);
    f("loopType", _loopType);
    f("vibrato", _vibrato);
    f("elasticity", _elasticity);
    f("autoPlay", _autoPlay);
    f("unscaledTime", _unscaledTime);
}

}  // namespace eng
