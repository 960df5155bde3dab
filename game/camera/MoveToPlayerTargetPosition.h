// Keeps a rig target on the current player: it glides after him in the listed
// session states (play, by default) and jumps to him elsewhere, so the view
// during play follows the soldier without jerks.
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
