/*
 * Fits the actor's life to the pool: renting frees the agent and adds the health bar, while death,
 * return and destruction each ask for the bar's removal. One life can therefore ask twice, as when
 * a dead enemy is later returned.
 */
#include "game/ai/EnemyBase.h"

#include "engine/core/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/ui/UIManager.h"

namespace game {

void EnemyBase::Reflect(eng::Fields& f) {
    Actor::Reflect(f);
    f("_healthBarEnabled", _healthBarEnabled);
}

void EnemyBase::OnCreate() {
    // Set before the actor's own set-up, which reads the side for everything it builds.
    _fraction = Fractions::Dark;
    Actor::OnCreate();
    // Called only to fill the cached reference early; a UI that appears later is still found,
    // because the lookup repeats while the reference is empty.
    HealthBars();
    OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3&) {
            eng::NavMeshAgent* agent = NavMeshAgent();
            if (agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh()) agent->SetIsStopped(true);
            UnregisterHealthBar();
        })
        .AddTo(_compositeDisposable);
}

HealthBarController* EnemyBase::HealthBars() {
    if (!_healthBarController) {
        if (UIManager* ui = UIManager::Instance()) _healthBarController.Reset(ui->GetHealthBarController());
    }
    return _healthBarController.Get();
}

void EnemyBase::UnregisterHealthBar() {
    // Reads the cached reference instead of HealthBars(), so no removal, not even during
    // destruction, starts a new UI lookup.
    if (HealthBarController* bars = _healthBarController.Get()) bars->OnActorRemoved(this);
}

void EnemyBase::OnAfterRentFromPool() {
    if (eng::NavMeshAgent* agent = NavMeshAgent()) agent->SetIsStopped(false);
    Actor::OnAfterRentFromPool();
    if (_healthBarEnabled) {
        if (HealthBarController* bars = HealthBars()) bars->OnActorAdded(this);
    }
}

void EnemyBase::OnReturnToPool() {
    // Returned alive (a chunk's clean-up): the bar must not stay pinned over an empty spot.
    UnregisterHealthBar();
    Actor::OnReturnToPool();
}

void EnemyBase::OnDestroy() {
    UnregisterHealthBar();
    Actor::OnDestroy();
}

}  // namespace game
