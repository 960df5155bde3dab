/*
 * Runs a timed burst that starts on the player's touch and, separately, keeps a list of damage
 * receivers. The touch raises the interaction flag, whose subscriber steps a timer each frame; at
 * the break time the completion flag is raised, and its subscriber announces the burst and may ask
 * for slow motion. Renting from the pool clears both flags, the timer and the list, so the door
 * can burst again.
 */
#include "game/world/doors/Door.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rx/Scheduler.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/GameManager.h"
#include "game/world/ColliderLookup.h"
#include "game/world/PlayerCheck.h"

namespace game {

void Door::Reflect(eng::Fields& f) {
    f("_breakTime", _breakTime);
    f("_enableSlowMo", _enableSlowMo);
}

eng::Vector3 Door::GetWorldPos() const {
    return Transform().Position();
}

std::vector<eng::Collider*> Door::Colliders() const {
    std::vector<eng::Collider*> alive;
    for (const eng::Ref<eng::Collider>& ref : _colliders) {
        // Receivers may be destroyed while listed; dead references are left out here and removed
        // in RemoveDamageTarget.
        if (eng::Collider* collider = ref.Get()) alive.push_back(collider);
    }
    return alive;
}

void Door::OnCreate() {
    LevelObjectBase::OnCreate();
    _isComplete
        .Subscribe([this](const bool& complete) {
            // Clearing the flag for a new rent must not announce a burst.
            if (!complete) return;
            _onTriggerAsObservable.Publish(this);
            // No actor is the source: the session slows time only when the player's setting allows.
            if (_enableSlowMo) {
                if (GameManager* manager = _gameManager.Get()) manager->SlowMoEnableAlert(nullptr);
            }
        })
        .AddTo(_compositeDisposable);
    _inInteraction
        .Subscribe([this](const bool& interacting) {
            if (!interacting) {
                _timeElapsed = 0;
                return;
            }
            _interactionCorr.Dispose();
            // The first step runs at the touch itself, so a _breakTime of 0 bursts at once and no
            // per-frame step is started.
            InteractionStep();
            if (_isComplete.Value()) return;
            _interactionCorr = eng::Scheduler::Current().EveryUpdate([this] { InteractionStep(); });
        })
        .AddTo(_compositeDisposable);
}

void Door::InteractionStep() {
    if (_isComplete.Value()) {
        _interactionCorr.Dispose();
        return;
    }
    if (_inInteraction.Value()) _timeElapsed += eng::Time::DeltaTime();
    // With a _breakTime of 0.5 and frames of 0.25 s, the touch counts 0.25 and the next update
    // reaches 0.5 and bursts.
    if (_timeElapsed >= _breakTime) {
        _interactionCorr.Dispose();
        _isComplete.SetValue(true);
    }
}

void Door::StartInteract(eng::Collider& other) {
    if (!_isComplete.Value() && PlayerCheck::IsPlayer(other)) _inInteraction.SetValue(true);
}

void Door::StopInteract(eng::Collider& other) {
    // Only a burst door lets go: leaving before it bursts does not stop it.
    if (_isComplete.Value() && PlayerCheck::IsPlayer(other)) _inInteraction.SetValue(false);
}

void Door::AddDamageTarget(eng::Collider& collider) {
    // The player is refused, so the list never holds him even when he enters the area.
    if (!FindOnCollider<IDamageReceiver>(collider) || PlayerCheck::IsPlayer(collider)) return;
    const bool known =
        std::any_of(_colliders.begin(), _colliders.end(),
                    [&collider](const eng::Ref<eng::Collider>& ref) { return ref.Get() == &collider; });
    // A collider entering twice is listed once, so it is not returned twice by Colliders.
    if (!known) _colliders.emplace_back(&collider);
}

void Door::RemoveDamageTarget(eng::Collider& collider) {
    if (!FindOnCollider<IDamageReceiver>(collider)) return;
    std::erase_if(_colliders, [&collider](const eng::Ref<eng::Collider>& ref) {
        return !ref.Get() || ref.Get() == &collider;
    });
}

void Door::OnAfterRentFromPool() {
    LevelObjectBase::OnAfterRentFromPool();
    _interactionCorr.Dispose();
    _inInteraction.SetValue(false);
    _isComplete.SetValue(false);
    _timeElapsed = 0;
    _colliders.clear();
}

void Door::OnReturnToPool() {
    _interactionCorr.Dispose();
    LevelObjectBase::OnReturnToPool();
}

// The step and the flag subscribers capture this door, so they are released before the base class
// tears down.
void Door::OnDestroy() {
    _interactionCorr.Dispose();
    _compositeDisposable.Clear();
    LevelObjectBase::OnDestroy();
}

}  // namespace game
