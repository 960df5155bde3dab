// A tween authored on an object: moves, turns, scales or punches its own
// transform, plays by itself when first enabled (autoPlay) and can be replayed
// by game code, event bindings or animation events through its bindable methods
// Play, Pause, Restart, Rewind and Complete (a bounce on every hit, a pulsing
// icon). The start pose is read the first time it plays; Restart goes back to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class TweenAnimationType : int32_t {
    LocalMove = 0,      ///< endValue: local position.
    Move = 1,           ///< endValue: world position.
    LocalRotate = 2,    ///< endValue: local Euler angles (degrees), turned through the angles.
    Scale = 3,          ///< endValue: local scale.
    PunchPosition = 4,  ///< endValue: largest local offset.
    PunchRotation = 5,  ///< endValue: largest turn (degrees).
    PunchScale = 6,     ///< endValue: largest scale change.
};

class TweenAnimation : public Component {
public:
    /// Starts (or resumes) the tween.
    void Play();
    void Pause();
    /// From the start pose again.
    void Restart();
    /// Back to the start pose, paused.
    void Rewind();
    /// Jumps to the end pose.
    void Complete();
    bool IsPlaying() const { return _tween.IsPlaying(); }

    void OnStart() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    /// Creates the tween the first time it is needed.
    Tween& Get();

    TweenAnimationType _type = TweenAnimationType::LocalMove;
    Vector3 _endValue = Vector3::Zero();
    bool _relative = false;  ///< Move and rotate types: endValue is added to the start.
    float _duration = 1.0f;  ///< Seconds of one loop. [Limit: >= 0]
    float _delay = 0.0f;     ///< Seconds. [Limit: >= 0]
    Ease _ease = Ease::OutQuad;
    bool _useEaseCurve = false;
    Curve _easeCurve = Curve::Linear(0, 0, 1, 1);
    int _loops = 1;  ///< -1: endless.
    LoopType _loopType = LoopType::Restart;
    int _vibrato = 10;         ///< Punch types: half-swings. [Limit: >= 1]
    float _elasticity = 1.0f;  ///< Punch types: 0..1.
    bool _autoPlay = true;     ///< Plays at the object's first frame.
    bool _unscaledTime = false;

    Tween _tween;
};

}  // namespace eng
