/*
 * Runs the charge as a chain of substates moved on by a tween, a per-frame step and timers.
 * EnterState notes the player's position and calls StartMoving, which either gives up as Finished
 * or starts the turn. OnTurnedToTarget then begins ChargeStep, arrival leads to Rest, and a timer
 * leads to Finished. ExitState starts the wait that brings back Enter, the one substate CanEnter
 * accepts. _substate ties the parts together: it gates entry, exit and trigger hits, and its
 * subscriber hands back the trail effect.
 */
#include "game/ai/states/AIStateCharge.h"
#include "game/services/SoundManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Player.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IPushable.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"

namespace game {

void AIStateCharge::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_damage", _damage);
    f("_roarClipName", _roarClipName);
    f("_pushMultiplier", _pushMultiplier);
    f("_distanceCheckTreshold", _distanceCheckTreshold);
    f("_maxDistanceToCharge", _maxDistanceToCharge);
    f("_minDistanceToCharge", _minDistanceToCharge);
    f("_chargeSpeed", _chargeSpeed);
    f("_cooldownTime", _cooldownTime);
    f("_restTime", _restTime);
    f("_timeToRotateToTarget", _timeToRotateToTarget);
    f("_rotateEase", _rotateEase);
    f("_enableSlowMo", _enableSlowMo);
    f("_distToEnableSlowMo", _distToEnableSlowMo);
    f("_chargeFxTemplate", _chargeFxTemplate);
    f("_chargeHitFxTemplate", _chargeHitFxTemplate);
}

void AIStateCharge::OnCreate() {
    AIStateBase::OnCreate();
    if (Actor* actor = GetActor()) {
        actor->OnReturnToPoolAsObservable().Subscribe([this] { StopRunning(); }).AddTo(_compositeDisposable);
        actor->OnDeathAsObservable()
            .Subscribe([this](const eng::Vector3&) { StopRunning(); })
            .AddTo(_compositeDisposable);
    }
    // Hangs the trail's return on the substate, so the code that sets Rest, Finished or Enter need
    // not do it itself.
    _substate
        .Subscribe([this](const SubState& state) {
            if (state == SubState::Enter || state == SubState::Rest || state == SubState::Finished)
                ReturnChargeFx();
        })
        .AddTo(_compositeDisposable);
}

void AIStateCharge::OnDestroy() {
    _compositeDisposable.Clear();
    AIStateBase::OnDestroy();
}

eng::Transform& AIStateCharge::Body() const {
    Actor* actor = GetActor();
    return actor ? actor->Transform() : const_cast<AIStateCharge*>(this)->Transform();
}

// Both ends of the range count: with limits of 3 and 8, a player 3 m or 8 m away passes and one at
// 2.9 m fails. The distance includes any difference in height.
bool AIStateCharge::PlayerIsReachable() const {
    const Player* player = CurrentPlayer();
    const Actor* actor = GetActor();
    if (!player || player->IsDead() || !actor) return false;
    const eng::Vector3 from = actor->Transform().Position();
    const eng::Vector3 to = player->Transform().Position();
    const float d = eng::Vector3::Distance(from, to);
    if (d < _minDistanceToCharge || d > _maxDistanceToCharge) return false;
    // At body height: the first thing on the line must be the player, not a wall or a crate.
    const eng::Vector3 lift = eng::Vector3::Up() * actor->AimYOffset();
    eng::RaycastHit hit;
    if (!eng::Physics::Linecast(from + lift, to + lift, hit)) return false;
    // The collider may sit on a child of the player, so its owner is looked up through the
    // parents.
    return hit.collider && hit.collider->GameObject().GetComponentInParent<Player>(true) == player;
}

bool AIStateCharge::CanEnter() {
    // The substate stays away from Enter during the run and the wait after it. So a charge that
    // gave up before arrival, and never set _isOnCooldown, is still held back until ExitState's
    // wait ends.
    return _substate.Value() == SubState::Enter && Agent() && ActorAlive() && !_isOnCooldown &&
           PlayerIsReachable();
}

bool AIStateCharge::CanExit() {
    if (_substate.Value() == SubState::Finished || !ActorAlive()) return true;
    const Player* player = CurrentPlayer();
    return !player || player->IsDead();
}

void AIStateCharge::EnterState() {
    // A timer left from an earlier run would otherwise set Finished or Enter in the middle of this
    // one.
    _restTimer.Dispose();
    _cooldownTimer.Dispose();
    // The spot is fixed here and does not follow the player during the run. With no player, the
    // spot from the last run stays.
    if (const Player* player = CurrentPlayer()) _positionToCharge = player->Transform().Position();
    SetMovingState(MovingStates::Idle);
    _substate.SetValue(SubState::Prepare);
    if (SoundManager* sounds = _roarClipName.empty() ? nullptr : SoundManager::Instance())
        sounds->PlaySound(_roarClipName);
    if (GameManager* session = Session()) {
        session->RegisterTimeScaleAffector(&Transform());
        // The flag pairs the registration with one removal, whichever of ExitState and StopRunning
        // comes first.
        _affectorRegistered = true;
    }
    AIStateBase::EnterState();
    StartMoving();
}

void AIStateCharge::StartMoving() {
    _step.Dispose();
    if (!ActorAlive()) return;
    eng::NavMeshHit hit;
    eng::NavMeshPath path;
    // There must be mesh within 1 m of the spot and a path that reaches it whole; a partial path
    // counts as unusable. The sampled point only answers that question: the charge still aims at
    // _positionToCharge itself.
    const bool usable =
        eng::NavMesh::SamplePosition(_positionToCharge, hit, 1, eng::NavMesh::AllAreas) && AgentOnMesh() &&
        eng::NavMesh::CalculatePath(Body().Position(), _positionToCharge, eng::NavMesh::AllAreas, path) &&
        path.status == eng::NavMeshPathStatus::Complete;
    if (!usable) {
        SetMovingState(MovingStates::Idle);
        _substate.SetValue(SubState::Finished);
        return;
    }
    eng::NavMeshAgent* agent = Agent();
    agent->SetIsStopped(false);
    agent->SetSpeed(_chargeSpeed);
    SetMovingState(MovingStates::Charge);
    _substate.SetValue(SubState::Charging);
    eng::Vector3 dir = _positionToCharge - Transform().Position();
    // Dropping the height keeps the turn level, so the body does not tilt toward a higher or lower
    // spot.
    dir.y = 0;
    agent->SetDestination(_positionToCharge);
    const eng::Quaternion look = eng::Quaternion::LookRotation(dir.Normalized());
    _rotation.Kill();
    if (!(_timeToRotateToTarget > 0)) {
        Body().SetRotation(look);
        OnTurnedToTarget();
        return;
    }
    _rotation = eng::Tween::Rotate(Body(), look, _timeToRotateToTarget);
    if (_rotateEase != eng::Ease::Unset) _rotation.SetEase(_rotateEase);
    _rotation.OnComplete([this] { OnTurnedToTarget(); });
}

void AIStateCharge::OnTurnedToTarget() {
    // From here ChargeStep moves at whatever speed the agent now has: the actor's movement speed,
    // or still _chargeSpeed when there are no stats to read.
    RestoreWalkingSpeed();
    if (eng::GameObject* fxTemplate = _chargeFxTemplate.Get()) {
        if (Pool* pool = Pool::Instance()) {
            ReturnChargeFx();
            _chargeFx.Reset(pool->CreateObject<PoolableObject>(fxTemplate, &Transform()));
            if (PoolableObject* fx = _chargeFx.Get()) fx->InitializationFinished();
        }
    }
    _step.Dispose();
    _step = eng::Scheduler::Current().EveryUpdate([this] { ChargeStep(); });
}

void AIStateCharge::ChargeStep() {
    Actor* actor = GetActor();
    if (!actor) return;
    eng::Vector3 v = _positionToCharge - Transform().Position();
    v.y = 0;
    if (v.Magnitude() > _distanceCheckTreshold) {
        if (AgentOnMesh()) {
            eng::NavMeshAgent* agent = Agent();
            // The step is speed times frame time: at 3 m/s and 0.02 s the actor moves 0.06 m.
            agent->Move(v.Normalized() * agent->Speed() * eng::Time::DeltaTime());
        } else {
            eng::Log::Error("NavMesh agent " + GameObject().Name() + " " + std::to_string(InstanceId()) +
                            " out of NavMesh!!");
        }
        if (_enableSlowMo) {
            const eng::Vector3 origin =
                actor->Transform().Position() + eng::Vector3::Up() * actor->AimYOffset();
            // The mask limits the probe to the Player layer, so scenery on other layers does not
            // block it. The alert is raised again on each frame the ray hits.
            if (eng::Physics::Raycast(origin, actor->Transform().Forward(), _distToEnableSlowMo,
                                      eng::LayerMask::GetMask({"Player"}))) {
                if (GameManager* session = Session()) session->SlowMoEnableAlert(actor);
            }
        }
        return;
    }
    // The cooldown flag goes up on arrival, but its time starts only in ExitState. With the
    // default 3 s rest and 5 s cooldown, a state left as soon as it is Finished can charge again 8
    // s after arriving.
    _substate.SetValue(SubState::Rest);
    SetMovingState(MovingStates::Idle);
    _isOnCooldown = true;
    _step.Dispose();
    _restTimer =
        eng::Scheduler::Current().After(_restTime, [this] { _substate.SetValue(SubState::Finished); });
}

void AIStateCharge::OnTriggerEnter(eng::Collider& other) {
    // Charging is set before the turn starts, so touches during the turn count as well; those
    // after arrival do not.
    if (_substate.Value() != SubState::Charging || !ActorAlive()) return;
    const Player* player = CurrentPlayer();
    if (!player || player->IsDead()) return;
    Actor* actor = GetActor();
    auto* receiver = other.GameObject().GetComponent<IDamageReceiver>();
    // Its own body brushing its own trigger is not a hit.
    if (!receiver || receiver == static_cast<IDamageReceiver*>(actor)) return;
    if (receiver->IsDead()) return;
    // Position and direction are read before the damage is dealt, so the push uses the same values
    // whatever the damage changes.
    const eng::Vector3 at = receiver->GetWorldPos();
    const eng::Vector3 forward = actor->Transform().Forward();
    receiver->MakeDamage(_damage, at, forward);
    if (eng::GameObject* fxTemplate = _chargeHitFxTemplate.Get()) {
        if (Pool* pool = Pool::Instance()) {
            if (PoolableObject* fx = pool->CreateObject<PoolableObject>(fxTemplate, &Transform()))
                fx->InitializationFinished();
        }
    }
    if (auto* pushable = other.GameObject().GetComponent<IPushable>())
        pushable->Push(at, forward, _pushMultiplier);
}

void AIStateCharge::ExitState() {
    if (_affectorRegistered) {
        if (GameManager* session = Session()) session->UnRegisterTimeScaleAffector(&Transform());
        _affectorRegistered = false;
    }
    RestoreWalkingSpeed();
    _rotation.Kill();
    _step.Dispose();
    _cooldownTimer.Dispose();
    if (_cooldownTime > 0) {
        _cooldownTimer = eng::Scheduler::Current().After(_cooldownTime, [this] {
            _isOnCooldown = false;
            _substate.SetValue(SubState::Enter);
        });
    } else {
        _isOnCooldown = false;
        _substate.SetValue(SubState::Enter);
    }
    AIStateBase::ExitState();
}

void AIStateCharge::StopRunning() {
    _step.Dispose();
    _restTimer.Dispose();
    _cooldownTimer.Dispose();
    _rotation.Kill();
    _isOnCooldown = false;
    if (_affectorRegistered) {
        if (GameManager* session = Session()) session->UnRegisterTimeScaleAffector(&Transform());
        _affectorRegistered = false;
    }
    RestoreWalkingSpeed();
    // The cooldown timer was the only way back to Enter: a reset must take that way itself.
    _substate.SetValue(SubState::Enter);
    // Setting Enter may already have done this through the subscriber; the direct call does not
    // depend on that. A second call finds _chargeFx empty and does nothing.
    ReturnChargeFx();
}

void AIStateCharge::RestoreWalkingSpeed() const {
    const Actor* actor = GetActor();
    eng::NavMeshAgent* agent = Agent();
    if (!actor || !agent || !actor->ActorStats()) return;
    agent->SetSpeed(actor->ActorStats()->MovementSpeed().GetValue());
}

void AIStateCharge::ReturnChargeFx() {
    // The reference is emptied before the object goes back, so a repeated call cannot return it
    // twice. The idle test skips an effect that is already back in the pool.
    PoolableObject* fx = _chargeFx.Get();
    _chargeFx.Reset();
    if (fx && !fx->IsIdleInPool()) fx->ReturnToPool();
}

}  // namespace game
