/*
 * Remembers the last nearby point of interest and turns the actor to face it. The subscription
 * made in OnCreate stores the point and raises _poiTriggered, which lets the state enter;
 * EnterState then brakes the agent and runs Turn on every update. Once the actor faces the point,
 * Turn lowers the flag and allows the exit, and ExitState releases the brake.
 */
#include "game/ai/states/AILookAtPoint.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IPointOfInterest.h"

namespace game {

void AILookAtPoint::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_triggerDistance", _triggerDistance);
    f("_rotationCheckTreshold", _rotationCheckTreshold);
    f("_rotationSpeed", _rotationSpeed);
}

void AILookAtPoint::OnCreate() {
    AIStateBase::OnCreate();
    CombatManager* combat = Combat();
    if (!combat) return;
    // The subscription lasts until OnDestroy, not just while the state is current, because it is
    // what makes the state enterable. A newer point replaces the older one even in mid-turn, since
    // Turn reads _lookAtPosition afresh each time.
    combat->OnPOITriggerAsObservable()
        .Subscribe([this](IPointOfInterest* const& poi) {
            const Actor* actor = GetActor();
            if (!poi || !actor || actor->IsDead()) return;
            const eng::Vector3 point = poi->GetWorldPos();
            // The limit itself is outside: with the default of 10, a point exactly 10 m away is
            // ignored.
            if (eng::Vector3::Distance(point, actor->Transform().Position()) >= _triggerDistance) return;
            eng::Log::Info("Actor " + actor->Name() + ", disturbed by POI!");
            _poiTriggered = true;
            _lookAtPosition = point;
        })
        .AddTo(_compositeDisposable);
}

void AILookAtPoint::OnDestroy() {
    _compositeDisposable.Clear();
    AIStateBase::OnDestroy();
}

void AILookAtPoint::EnterState() {
    AIStateBase::EnterState();
    _canExit = false;
    if (const Actor* actor = GetActor()) eng::Log::Info("Actor " + actor->Name() + ", LOOKS AT POI!");
    SetMovingState(MovingStates::Idle);
    if (eng::NavMeshAgent* agent = Agent()) agent->SetIsStopped(true);
    _turn.Dispose();
    _turn = eng::Scheduler::Current().EveryUpdate([this] { Turn(); });
}

void AILookAtPoint::Turn() {
    Actor* actor = GetActor();
    if (!actor) {
        _canExit = true;
        _turn.Dispose();
        return;
    }
    eng::Transform& body = actor->Transform();
    const eng::Vector3 dir = (_lookAtPosition - body.Position()).Normalized();
    // An actor standing on the point has no direction to turn to, which counts as facing it.
    if (dir != eng::Vector3::Zero() && eng::Vector3::Angle(body.Forward(), dir) > _rotationCheckTreshold) {
        // The clamp keeps a long frame from turning past the point. At the default speed of 180, a
        // frame of 1/60 s gives 3, clamped to 1, so the turn is done in one step; a speed of 6
        // would cover a tenth of the remaining turn.
        const float t = std::clamp(eng::Time::DeltaTime() * _rotationSpeed, 0.0f, 1.0f);
        body.SetRotation(eng::Quaternion::Slerp(body.Rotation(), eng::Quaternion::LookRotation(dir), t));
        return;
    }
    // Left raised, the flag would let the state enter again for a point already looked at.
    _poiTriggered = false;
    _canExit = true;
    _turn.Dispose();
}

void AILookAtPoint::ExitState() {
    StopRunning();
    if (AgentOnMesh()) Agent()->SetIsStopped(false);
    AIStateBase::ExitState();
}

void AILookAtPoint::StopRunning() {
    // Also on disable: a parked enemy must not come back disturbed by a point of its last life.
    _turn.Dispose();
    _poiTriggered = false;
    _canExit = true;
}

}  // namespace game
