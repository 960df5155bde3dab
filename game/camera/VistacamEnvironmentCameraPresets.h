// Sets the lens and the follow offset of the virtual camera beside it for the
// level's environment, each time the stored environment changes; the last
// matching preset wins.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class VirtualCamera;
}

namespace game {

class VistacamEnvironmentCameraPresets : public eng::Component {
public:
    struct Preset {
        int _environment = 0;                      ///< EnvironmentTypes value (White_0 = 0).
        float _lensFieldOfView = 50;               ///< Vertical, degrees. [Limit: 1..179]
        eng::Vector3 _bodyFollowOffset{0, 0, -1};  ///< Metres from the follow target, world axes.
        void Reflect(eng::Fields& f);
    };

    /// Applies every preset of that environment in order.
    void Apply(int environment);

    void OnCreate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    std::vector<Preset> _presets;
    eng::Ref<eng::VirtualCamera> _vistacamVirtualCamera;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
