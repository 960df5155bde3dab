// Keeps a rig target on where the current player aims: the predicted point of
// his weapon's target while he holds one closer than 10 m, else on the player.
// It glides in the listed session states (play, by default) and jumps
// elsewhere, so the view follows the fight without jerks.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/camera/FollowerMotion.h"
#include "game/core/GameStates.h"

namespace game {

class Player;

class MoveToPlayerTargetPosition : public eng::Component {
public:
    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    float _smoothTime = 1;  ///< Seconds of the glide. [Limit: >= 0; 0 jumps]
    std::vector<GameStates> _smoothStates{GameStates::Game};
    eng::Ref<Player> _player;
    FollowerMotion _motion;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
