/*
 * Hands each current player to Follow, together with a subscription group reserved for that
 * player.
 */
#include "game/actors/bridges/PlayerParamsToAnimator.h"

#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {

void PlayerParamsToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentPlayer()
        .Subscribe([this](eng::Ref<Player> player) {
            // Emptied before Follow refills it, or the previous player's values would still be
            // written beside the new one's.
            _playerCompositeDisposable.Clear();
            Follow(player.Get(), _playerCompositeDisposable);
        })
        .AddTo(_compositeDisposable);
}

void PlayerParamsToAnimator::OnDestroy() {
    _playerCompositeDisposable.Clear();
    ParamsToAnimatorBase::OnDestroy();
}

}  // namespace game
