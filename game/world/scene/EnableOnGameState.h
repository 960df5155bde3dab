// Shows its own object exactly while the session is in one of the listed
// states; it keeps listening while hidden, so the object comes back by itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/GameStates.h"

namespace game {

class GameManager;

class EnableOnGameState : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void Reflect(eng::Fields& f) override { f("_gameStates", _gameStates); }

private:
    void Apply(GameStates state);

    std::vector<GameStates> _gameStates;
    eng::SubscriptionGroup _compositeDisposable;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game
