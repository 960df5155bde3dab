// A shot's tracer: a two-point line from the muzzle to where the shot ended,
// fading out over the effect's lifetime.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/combat/fx/FxPoolable.h"

namespace eng {
class LineRenderer;
}

namespace game {

class TracerFx : public FxPoolable {
public:
    /// Draws the line from `from` to `to` (world space).
    void SetPoints(const eng::Vector3& from, const eng::Vector3& to);

    void OnCreate() override;
    void LateUpdate() override;
    void OnAfterRentFromPool() override;
    void OnBeforeReturnToPool() override;

private:
    eng::Ref<eng::LineRenderer> _line;
    float _age = 0;
    float _startAlpha = 1;
};

}  // namespace game
