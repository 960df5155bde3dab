// A mine: an explosive that arms when an actor or a ram steps on it and
// explodes a fixed time later, unless damage sets it off earlier. While unarmed
// its warning zone fades in as the player comes near; while armed it reports
// the countdown's progress for an indicator.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "game/world/breakables/ExplosiveLevelObject.h"
#include "game/world/doors/IProgressPercentTarget.h"

namespace eng {
class Renderer;
}

namespace game {

class Mine : public ExplosiveLevelObject, public IProgressPercentTarget {
public:
    const eng::ReadOnlyObservableValue<float>& ProgressPercent() const override { return _progressPercent; }
    const eng::ReadOnlyObservableValue<bool>& IsArmed() const { return _interacted; }
    /// The warning's current opacity (its authored colour's alpha at distance 0).
    float WarningAlpha() const;

    void Collide(eng::Collider& other) override;
    void OnCreate() override;
    void OnBeforeRentFromPool() override;
    void OnReturnToPool() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void CountdownStep();
    void UpdateRoots();

    float _duration = 3;  ///< Seconds from arming to the blast; 0 or less blows at the first step.
    eng::Curve _warnZoneDisplayCurve =
        eng::Curve::EaseInOut(0, 1, 1, 0);  ///< Opacity factor by the player's distance (m).
    eng::Ref<eng::GameObject> _activatedRoot;
    eng::Ref<eng::GameObject> _warningRoot;
    eng::ObservableValue<bool> _interacted{false};
    eng::ObservableValue<float> _timeElapsed{0};
    eng::ObservableValue<float> _progressPercent{0};
    eng::Subscription _iteractionDisposable;
    eng::Ref<eng::Renderer> _warningRenderer;
    eng::Color _warningRendererInitColor;
};

}  // namespace game
