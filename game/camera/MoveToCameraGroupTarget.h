// Keeps a rig target on the registered group target with its track id (else
// on the player): it glides in the listed session states and jumps elsewhere.
// It takes a matching target that was registered before it, and after the
// held one leaves it takes the next matching one still listed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/camera/FollowerMotion.h"
#include "game/core/GameStates.h"

namespace game {

class CameraGroupTarget;

class MoveToCameraGroupTarget : public eng::Component {
public:
    /// The group target followed now; nullptr when none with the id is listed.
    CameraGroupTarget* Target() const { return _target.Get(); }

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

    int trackId = 0;  ///< Id of the group target to follow.

private:
    /// Takes the first listed target with the id when none is held.
    void FindTarget();

    float _smoothTime = 0.5f;  ///< Seconds of the glide. [Limit: >= 0; 0 jumps]
    std::vector<GameStates> _smoothGameStates;
    eng::Ref<CameraGroupTarget> _target;
    FollowerMotion _motion;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
