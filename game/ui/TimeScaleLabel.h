// Shows the session's game time scale with one decimal ("0.3", "1.0") in
// whichever of its two labels are set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Text;
}

namespace game {

class TimeScaleLabel : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Text> _label;      ///< Optional.
    eng::Ref<eng::Text> _textLabel;  ///< Optional: a second, styled label.
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
