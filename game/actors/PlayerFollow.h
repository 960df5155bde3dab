// Keeps an object (a camera target, a marker) on the current player. Soldiers
// wear no separate visual yet, so the follow target is the player's own
// transform; after a won level the object stays with that transform, not with
// a ragdoll.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameStates.h"

namespace game {

class PlayerFollow : public eng::Component {
public:
    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    /// "_applyRotation": copy the target's rotation too.
    void Reflect(eng::Fields& f) override;

private:
    bool _applyRotation = false;
    eng::Ref<eng::Transform> _playerTransform;
    eng::Ref<eng::Transform> _followTarget;
    GameStates _gameState = GameStates::None;
    bool _isWin = false;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
