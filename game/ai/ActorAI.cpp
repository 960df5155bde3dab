/*
 * Runs the choice of state once per frame. Update first looks at the session and at the actor's
 * death, then lets ChooseNextState scan the sorted list and ChangeState carry out the exit and the
 * entry. When no candidate qualifies, the current state simply stays. The list order is settled in
 * OnCreate and renewed by AddState, so a priority changed afterwards has no effect until the next
 * sort.
 */
#include "game/ai/ActorAI.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/actors/Actor.h"
#include "game/ai/AIStateBase.h"
#include "game/ai/states/AIPatrolState.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameManager.h"

namespace game {

void ActorAI::Reflect(eng::Fields& f) {
    f("_actor", _actor);
}

void ActorAI::OnCreate() {
    if (!_actor) _actor.Reset(GameObject().GetComponentInParent<Actor>(true));
    _gameManager.Reset(GameManager::Instance());
    GameManager* session = _gameManager.Get();
    _combatManager.Reset(session ? session->GetCombatManager() : CombatManager::Instance());
    _states.clear();
    for (AIStateBase* state : GameObject().GetComponentsInChildren<AIStateBase>(true))
        _states.emplace_back(state);
    // Stable: states of one priority keep the order they were found in.
    std::stable_sort(_states.begin(), _states.end(),
                     [](const auto& a, const auto& b) { return a->Priotity() < b->Priotity(); });
}

void ActorAI::AddState(AIStateBase* state) {
    if (!state) return;
    _states.emplace_back(state);
    eng::Log::Info("Sorting AI states!!");
    std::stable_sort(_states.begin(), _states.end(), [](const auto& a, const auto& b) {
        // Empty references sort behind live ones and are never dereferenced; two empty ones
        // compare as equal, which keeps the ordering valid for the sort.
        if (!a || !b) return bool(a) && !b;
        return a->Priotity() < b->Priotity();
    });
}

void ActorAI::AddWaypointsToPatrolAiState(const std::vector<eng::Vector3>& points) {
    for (const eng::Ref<AIStateBase>& state : _states) {
        AIStateBase* s = state.Get();
        if (!s || typeid(*s) != typeid(AIPatrolState)) continue;
        static_cast<AIPatrolState*>(s)->SetWayPoints(points);
        return;
    }
}

bool ActorAI::ActorIsDead() const {
    const Actor* actor = _actor.Get();
    return actor && actor->IsDead();
}

void ActorAI::ClearState() {
    AIStateBase* current = _currentState.Get();
    // Dropped before ExitState runs, so a nested or repeated ClearState finds nothing to exit.
    _currentState.Reset();
    if (current) current->ExitState();
}

void ActorAI::OnDisable() {
    ClearState();
}

void ActorAI::Update() {
    const GameManager* session = _gameManager.Get();
    // Without a session or combat manager the machine stands still: the current state is neither
    // exited nor replaced.
    if (!session || !_combatManager) return;
    const GameStates state = session->GameState().Value();
    if (state == GameStates::LevelStart || state == GameStates::StageComplete) {
        // Choosing now would re-enter a state every frame of these states and leave it again.
        ClearState();
        return;
    }
    if (ActorIsDead()) {
        ClearState();
        return;
    }
    if (_states.empty()) return;
    if (AIStateBase* next = ChooseNextState()) ChangeState(next);
}

AIStateBase* ActorAI::ChooseNextState() const {
    if (ActorIsDead()) return nullptr;
    AIStateBase* current = _currentState.Get();
    // The loop walks a copy because a state's test that called AddState would reorder or
    // reallocate the member list under it.
    const std::vector<eng::Ref<AIStateBase>> states = _states;
    for (const eng::Ref<AIStateBase>& ref : states) {
        AIStateBase* s = ref.Get();
        if (!s || !s->CanEnter()) continue;
        if (s == current && !s->CanEnterToItself()) continue;
        // Priority decides only who is asked first. A current state of priority 1 that may exit
        // and cannot enter itself is passed over, and an enterable state of priority 5 then takes
        // its place.
        if (current && !current->CanExit() && !current->CanBeInterruptedBy(s)) continue;
        return s;
    }
    return nullptr;
}

void ActorAI::ChangeState(AIStateBase* next) {
    if (AIStateBase* current = _currentState.Get()) current->ExitState();
    // Stored before EnterState, so code run by the entry already sees the newcomer as
    // CurrentState.
    _currentState.Reset(next);
    next->EnterState();
}

}  // namespace game
