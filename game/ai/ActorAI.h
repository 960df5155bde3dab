// The state machine of a computer-controlled actor. It gathers the AI states
// on its object and below, keeps them sorted by priority and every frame
// switches to the first state that can enter and that the current state lets
// in (it may exit, or lists the newcomer among its interrupters). There is no
// transition table: transitions come from the states' own tests.
//
// Nothing runs at level start and at stage completion, nor for a dead actor:
// the current state is exited once and none is chosen. A disabled machine (an
// enemy parked in its pool) exits its state, so the next life starts clean.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace game {

class Actor;
class AIStateBase;
class CombatManager;
class GameManager;

class ActorAI : public eng::Component {
public:
    /// Appends a state and sorts the list by priority again.
    void AddState(AIStateBase* state);
    /// Hands the route to the first state whose exact type is AIPatrolState; nothing without one.
    void AddWaypointsToPatrolAiState(const std::vector<eng::Vector3>& points);
    /// The active state, or nullptr.
    AIStateBase* CurrentState() const { return _currentState.Get(); }
    /// The states in the order they are asked.
    const std::vector<eng::Ref<AIStateBase>>& States() const { return _states; }
    /// Leaves the current state, if any, and chooses none.
    void ClearState();

    void OnCreate() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

private:
    AIStateBase* ChooseNextState() const;
    void ChangeState(AIStateBase* next);
    bool ActorIsDead() const;

    std::vector<eng::Ref<AIStateBase>> _states;
    eng::Ref<AIStateBase> _currentState;
    eng::Ref<Actor> _actor;
    eng::Ref<GameManager> _gameManager;
    eng::Ref<CombatManager> _combatManager;
};

}  // namespace game
