// Scales a part of a look with a progress value (a zone's fill disc, a mine's
// countdown ring).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class ScaleProgressPercentIndicator : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// The scale for progress p. [Limit: 0..1]
    void Apply(float p);

private:
    eng::Ref<eng::GameObject> _target;  ///< Holds the progress source; empty: the owner above this look.
    eng::Ref<eng::Transform> _scaleTransform;
    eng::Vector3 _startValure;
    eng::Vector3 _endValue = eng::Vector3::One();
    eng::Curve _curve = eng::Curve::Linear(0, 0, 1, 1);
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
