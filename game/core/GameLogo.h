// The loading bar: a slider that approaches full smoothly over its duration.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
}

namespace game {

class GameLogo : public eng::Component {
public:
    void LateUpdate() override;
    void Reflect(eng::Fields& f) override;
    float Progress() const { return _curProgress; }

private:
    eng::Ref<eng::Slider> _slider;
    float _totalDuration = 2;  ///< Seconds. [Limit: > 0]
    float _smoothTime = 0.2f;  ///< Seconds.
    float _velocity = 0;
    float _curProgress = 0;
    float _timeElapsed = 0;
};

}  // namespace game
