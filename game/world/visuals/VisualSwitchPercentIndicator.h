// Shows the roots whose progress range holds the current progress (both ends
// included), e.g. the stages of a repair.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class VisualSwitchPercentIndicator : public eng::Component {
public:
    struct SwitchConfig {
        eng::Vector2 ProgressRange;  ///< Inclusive. [Limit: 0..1]
        eng::Ref<eng::GameObject> Root;
        void Reflect(eng::Fields& f) {
            f("ProgressRange", ProgressRange);
            f("Root", Root);
        }
    };

    void Apply(float p);
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    std::vector<SwitchConfig> _config;
    eng::Ref<eng::GameObject> _completableVisual;
    eng::Curve _curve = eng::Curve::Linear(0, 0, 1, 1);
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
