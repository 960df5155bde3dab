#include "game/ai/EnemyBase.h"

#include "engine/core/Fields.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void EnemyBase::Reflect(eng::Fields& f) {
    Actor::Reflect(f);
    f("_healthBarEnabled", _healthBarEnabled);
}

void EnemyBase::OnCreate() {
    // Set before the actor's own set-up, which reads the side for everything it builds.
    _fraction = Fractions::Dark;
    Actor::OnCreate();
    OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3&) {
            eng::NavMeshAgent* agent = NavMeshAgent();
            if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->SetIsStopped(true);
        })
        .AddTo(_compositeDisposable);
}

void EnemyBase::OnAfterRentFromPool() {
    if (eng::NavMeshAgent* agent = NavMeshAgent()) agent->SetIsStopped(false);
    Actor::OnAfterRentFromPool();
}

}  // namespace game
