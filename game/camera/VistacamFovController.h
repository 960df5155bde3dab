// Chooses the field of view of the virtual camera beside it from authored
// presets by the screen's aspect (width over height) and the current chunk's
// size, so the whole playfield fits every screen shape. Every preset whose
// aspect range holds the screen is applied in list order (each logged), so
// with overlapping ranges the last one wins. Re-applied when the chunk or the
// screen size changes.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/camera/ScreenSizeWatch.h"

namespace eng {
class VirtualCamera;
}

namespace game {

class VistacamFovController : public eng::Component {
public:
    struct FovMultPreset {
        /// x: the least chunk width it serves; y: the greatest chunk length. Metres.
        eng::Vector2 _levelSize{10, 16};
        float _fovMult = 1;  ///< Factor on the preset's field of view. [Limit: > 0]
        float FOVMult() const { return _fovMult; }
        void Reflect(eng::Fields& f);
    };
    struct ScreenPreset {
        eng::Vector2 _aspectRange{0.5f, 0.6f};  ///< Least and greatest width over height, both included.
        float _lensFieldOfView = 50;            ///< Vertical, degrees. [Limit: 1..179]
        /// Viewport height the camera frames its look-at target at, so the view clears this
        /// screen shape's HUD. [Limit: 0..1]
        float _lookAtScreenY = 0.5f;
        std::vector<FovMultPreset> _fovMultPresets;  ///< The first that fits the chunk is used; none: 1.
        const std::vector<FovMultPreset>& FovMultPresets() const { return _fovMultPresets; }
        void Reflect(eng::Fields& f);
    };

    /// Applies the presets for a screen of that size in pixels; false when it has no aspect
    /// (a side of 0) and nothing was done.
    bool UpdatePresets(const eng::Vector2Int& screen);
    /// The chunk size the presets are chosen for: the current chunk's, (10, 16) before one.
    const eng::Vector2& LevelSize() const { return _levelSize; }
    void SetLevelSize(const eng::Vector2& levelSize) { _levelSize = levelSize; }

    void OnStart() override;
    void Update() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    float FovMultFor(const ScreenPreset& preset) const;
    /// The virtual camera beside this one (looked up on first use).
    eng::VirtualCamera* Lens();

    std::vector<ScreenPreset> _presets;
    eng::Ref<eng::VirtualCamera> _vistacamVirtualCamera;
    eng::Vector2 _levelSize{10, 16};
    ScreenSizeWatch _screen;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
