/*
 * Subscribes to the manager's current player at creation and hands each new player's transform to
 * the virtual camera on the same object, as the two flags allow.
 */
#include "game/camera/VistacamTargetAssign.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {

void VistacamTargetAssign::Reflect(eng::Fields& f) {
    f("_setTarget", _setTarget);
    f("_setLook", _setLook);
}

void VistacamTargetAssign::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentPlayer()
        .Subscribe([this](const auto& value) {
            const eng::Ref<Player> player = value;
            // Looked up at each change rather than cached, so a camera added after creation is
            // still found.
            eng::VirtualCamera* camera = GameObject().GetComponent<eng::VirtualCamera>();
            if (!player || !camera) return;
            if (_setTarget) camera->SetFollow(&player->Transform());
            if (_setLook) camera->SetLookAt(&player->Transform());
        })
        .AddTo(_compositeDisposable);
}

}  // namespace game
