// One behaviour of a computer-controlled actor: patrol, chase, charge, stand
// and shoot, turret fire. Each state tells by itself whether it may start
// (CanEnter) and whether it lets go (CanExit); the actor's ActorAI asks them
// every frame in priority order. A state that lacks what it drives (its
// actor, agent or weapon controller) never enters. Whatever a state starts it
// ends on exit and when disabled, so a parked enemy runs nothing.
//
//   Ordering ...... Priotity, SetPriority, CanEnterToItself, CanBeInterruptedBy
//   Contract ...... CanEnter, CanExit, EnterState, ExitState, IsActive
//   Helpers ....... actor, agent, session and target look-ups for the kinds
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/actors/MovingStates.h"
#include "game/core/GameStates.h"

namespace eng {
class NavMeshAgent;
class Transform;
}  // namespace eng

namespace game {

class Actor;
class CombatManager;
class GameManager;
class IDamageReceiver;
class Player;

class AIStateBase : public eng::Component {
public:
    /// Smaller is asked first. (The data spells it so.)
    int Priotity() const { return _priotity; }
    void SetPriority(int priority) { _priotity = priority; }
    /// May be chosen again while current: it is then left and entered anew in the same frame.
    bool CanEnterToItself() const { return _canEnterToItself; }
    /// True between EnterState and ExitState.
    bool IsActive() const { return _isActive; }
    /// Whether state may replace this one while this one refuses to exit.
    bool CanBeInterruptedBy(const AIStateBase* state) const;
    /// Drives actor (and its agent) from now on.
    void Init(Actor* actor);

    virtual bool CanExit() = 0;
    virtual bool CanEnter() = 0;
    virtual void EnterState() { _isActive = true; }
    virtual void ExitState() { _isActive = false; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Ends every timer, per-frame step and tween the state runs. Called on exit paths, on
    /// disable and on destruction; must be safe to call at any time.
    virtual void StopRunning() {}

    Actor* GetActor() const { return _actor.Get(); }
    eng::NavMeshAgent* Agent() const { return _navMeshAgent.Get(); }
    bool ActorAlive() const;
    /// The agent exists, is switched on and stands on the navigation mesh.
    bool AgentOnMesh() const;
    void SetMovingState(MovingStates state) const;
    GameStates SessionState() const;
    Player* CurrentPlayer() const;
    CombatManager* Combat() const;
    GameManager* Session() const { return _gameManager.Get(); }
    /// The single best hostile target in sight within range metres of the actor, or nullptr.
    IDamageReceiver* BestTarget(float range) const;
    /// The live player is the best target within range and stands within range of the state.
    bool PlayerIsBestTargetWithin(float range) const;
    /// The best target within range, moved by a random flat offset whose radius lies in
    /// accuracyRange (min, max); the state's own position without a target.
    eng::Vector3 SpotNearBestTarget(float range, const eng::Vector2& accuracyRange) const;
    /// A mesh point within maxDistance of point that the agent has a complete path to.
    bool ReachablePoint(const eng::Vector3& point, float maxDistance, eng::Vector3& meshPoint) const;
    /// The turning transform is rotated toward target by at most degreesPerSecond x dt (never
    /// past it; nothing at dt 0 or a speed of 0).
    static void TurnToward(eng::Transform& turning, const eng::Quaternion& target, float degreesPerSecond,
                           float dt);
    /// A horizontal offset uniformly inside a disc of radius.
    static eng::Vector3 RandomFlatOffset(float radius);

    eng::Ref<Actor> _actor;
    eng::Ref<eng::NavMeshAgent> _navMeshAgent;
    int _priotity = 0;
    bool _canEnterToItself = false;
    std::vector<eng::Ref<AIStateBase>> _canBeInterruptedBy;
    eng::Ref<CombatManager> _combatManager;
    eng::Ref<GameManager> _gameManager;
    bool _isActive = false;
};

}  // namespace game
