#include "game/actors/visual/PlayerVisual.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/core/GameModel.h"
#include "game/world/VertexPainter.h"

namespace game {

float PlayerVisual::GetPaintedColor() const {
    const VertexPainter* painter = Painter();
    return painter ? painter->GetPaintPercent() : 1.0f;
}

void PlayerVisual::FollowOwner(game::Actor&) {
    if (GameModel* model = GameModel::Instance()) {
        model->GetStringParam(GameParams::CurrentWeapon)
            .Subscribe([this](const std::string& name) { ChangeWeapon(name); })
            .AddTo(_actorCompositeDisposable);
    }
}

void PlayerVisual::ChangeWeapon(const std::string& weaponName) {
    if (weaponName.empty()) {
        eng::Log::Warning("Using equipped weapon instead shop");
        return;
    }
    if (_weaponMountPoints.empty()) {
        eng::Log::Warning("Weapon mount point on player not set!");
        return;
    }
    // The weapons shop names the template of each weapon; until the game has one, a named weapon
    // is not found and the soldier keeps the weapon he was authored with.
}

void PlayerVisual::Reflect(eng::Fields& f) {
    ActorVisualBase::Reflect(f);
    f("_weaponMountPoints", _weaponMountPoints);
}

}  // namespace game
