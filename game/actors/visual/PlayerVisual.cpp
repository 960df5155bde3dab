#include "game/actors/visual/PlayerVisual.h"

#include "engine/core/Fields.h"
#include "game/world/VertexPainter.h"

namespace game {

float PlayerVisual::GetPaintedColor() const {
    const VertexPainter* painter = Painter();
    return painter ? painter->GetPaintPercent() : 1.0f;
}

void PlayerVisual::Reflect(eng::Fields& f) {
    ActorVisualBase::Reflect(f);
    f("_weaponMountPoints", _weaponMountPoints);
}

}  // namespace game
