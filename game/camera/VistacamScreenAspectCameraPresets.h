// Chooses the field of view of the virtual camera beside it by the screen's
// aspect alone (for cameras whose framing does not depend on the chunk). Every
// matching preset is applied in list order, so the last one wins; re-applied
// when the screen size changes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/camera/ScreenSizeWatch.h"

namespace eng {
class VirtualCamera;
}

namespace game {

class VistacamScreenAspectCameraPresets : public eng::Component {
public:
    struct ScreenPreset {
        eng::Vector2 _aspectRange{0.5f, 0.6f};  ///< Least and greatest width over height, both included.
        float _lensFieldOfView = 50;            ///< Vertical, degrees. [Limit: 1..179]
        void Reflect(eng::Fields& f);
    };

    /// Applies the presets for a screen of that size; false (nothing done) when it has no aspect.
    bool UpdatePresets(const eng::Vector2Int& screen);

    void OnStart() override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

private:
    std::vector<ScreenPreset> _presets;
    eng::Ref<eng::VirtualCamera> _vistacamVirtualCamera;
    ScreenSizeWatch _screen;
};

}  // namespace game
