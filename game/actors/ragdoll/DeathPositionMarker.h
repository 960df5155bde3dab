// Shows, during the next drawing phase, where the soldier died on the previous
// attempt: the marker stands at the recorded death position (relative to the
// current chunk) exactly while the session is in Draw and a death is recorded.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameStates.h"

namespace game {

class DeathPositionMarker : public eng::Component {
public:
    eng::GameObject* MarkerRoot() const { return _markerRoot.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Refresh();

    eng::Ref<eng::GameObject> _markerRoot;
    eng::Vector3 _chunkPos = eng::Vector3::Zero();
    GameStates _gameState = GameStates::None;
    std::optional<eng::Vector3> _deathPos;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
