/*
 * Resolves what a state drives and whom it fights, and answers the questions the concrete states
 * build their tests from. OnCreate caches the session, the combat manager, the actor and its
 * agent; the helpers read those references and give a neutral answer (false, null, None or the
 * state's own position) when one is empty. Target questions go through BestTarget and path
 * questions through AgentOnMesh, so their callers inherit those checks.
 */
#include "game/ai/AIStateBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/GameManager.h"

namespace game {

void AIStateBase::Reflect(eng::Fields& f) {
    f("_actor", _actor);
    f("_navMeshAgent", _navMeshAgent);
    f("_priotity", _priotity);
    f("_canEnterToItself", _canEnterToItself);
    f("_canBeInterruptedBy", _canBeInterruptedBy);
}

void AIStateBase::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
    GameManager* session = _gameManager.Get();
    // The global combat manager serves only when there is no session; a session that has none is
    // not backed up by it.
    _combatManager.Reset(session ? session->GetCombatManager() : CombatManager::Instance());
    // References that are already filled win. The actor is settled first because the agent is
    // taken from it.
    if (!_actor) _actor.Reset(GameObject().GetComponentInParent<Actor>(true));
    if (!_navMeshAgent && _actor) _navMeshAgent.Reset(_actor->NavMeshAgent());
}

void AIStateBase::OnDisable() {
    // ExitState is not called here, so whatever has to end on disable belongs in StopRunning.
    StopRunning();
    _isActive = false;
}

void AIStateBase::OnDestroy() {
    StopRunning();
}

void AIStateBase::Init(Actor* actor) {
    _actor.Reset(actor);
    _navMeshAgent.Reset(actor ? actor->NavMeshAgent() : nullptr);
}

bool AIStateBase::CanBeInterruptedBy(const AIStateBase* state) const {
    // Without this check a null state would match a list entry whose own state has been destroyed.
    if (!state) return false;
    return std::any_of(_canBeInterruptedBy.begin(), _canBeInterruptedBy.end(),
                       [state](const eng::Ref<AIStateBase>& s) { return s.Get() == state; });
}

bool AIStateBase::ActorAlive() const {
    const Actor* actor = _actor.Get();
    return actor && !actor->IsDead();
}

bool AIStateBase::AgentOnMesh() const {
    const eng::NavMeshAgent* agent = _navMeshAgent.Get();
    return agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh();
}

void AIStateBase::SetMovingState(MovingStates state) const {
    if (Actor* actor = _actor.Get()) actor->SetMovingState(state);
}

GameStates AIStateBase::SessionState() const {
    const GameManager* session = _gameManager.Get();
    return session ? session->GameState().Value() : GameStates::None;
}

Player* AIStateBase::CurrentPlayer() const {
    const GameManager* session = _gameManager.Get();
    return session ? session->CurrentPlayer().Value().Get() : nullptr;
}

CombatManager* AIStateBase::Combat() const {
    return _combatManager.Get();
}

IDamageReceiver* AIStateBase::BestTarget(float range) const {
    CombatManager* combat = _combatManager.Get();
    const Actor* actor = _actor.Get();
    if (!combat || !actor) return nullptr;
    return combat->GetBestTarget(*actor, range);
}

bool AIStateBase::PlayerIsBestTargetWithin(float range) const {
    const Player* player = CurrentPlayer();
    if (!player || player->IsDead()) return false;
    // Compared by identity: if another target ranks above the player, the answer is false even
    // with the player in range.
    if (BestTarget(range) != player) return false;
    return eng::Vector3::Distance(player->Transform().Position(), Transform().Position()) <= range;
}

eng::Vector3 AIStateBase::SpotNearBestTarget(float range, const eng::Vector2& accuracyRange) const {
    const IDamageReceiver* target = BestTarget(range);
    if (!target) return Transform().Position();
    // The drawn value is the radius of a disc, not a distance: with accuracyRange (1, 3) and a
    // draw of 2, the spot lands anywhere from 0 to 2 away from the target.
    return target->GetWorldPos() + RandomFlatOffset(eng::Random::Range(accuracyRange.x, accuracyRange.y));
}

bool AIStateBase::ReachablePoint(const eng::Vector3& point, float maxDistance,
                                 eng::Vector3& meshPoint) const {
    if (!AgentOnMesh()) return false;
    eng::NavMeshHit hit;
    if (!eng::NavMesh::SamplePosition(point, hit, maxDistance, eng::NavMesh::AllAreas)) return false;
    eng::NavMeshPath path;
    const eng::Vector3 from = _navMeshAgent->Transform().Position();
    // A partial path stops short of the goal, so it counts as unreachable. meshPoint is written
    // only on success; after a false the caller's value is unchanged.
    if (!eng::NavMesh::CalculatePath(from, hit.position, eng::NavMesh::AllAreas, path) ||
        path.status != eng::NavMeshPathStatus::Complete)
        return false;
    meshPoint = hit.position;
    return true;
}

void AIStateBase::TurnToward(eng::Transform& turning, const eng::Quaternion& target, float degreesPerSecond,
                             float dt) {
    const float step = degreesPerSecond * dt;
    // Written as a negated comparison so that NaN is caught too. At 180 degrees per second and a
    // dt of 0.02 the step is 3.6 degrees.
    if (!(step > 0) || !std::isfinite(step)) return;
    turning.SetRotation(eng::Quaternion::RotateTowards(turning.Rotation(), target, step));
}

eng::Vector3 AIStateBase::RandomFlatOffset(float radius) {
    const eng::Vector2 p = eng::Random::InsideUnitCircle() * radius;
    return {p.x, 0, p.y};
}

}  // namespace game
