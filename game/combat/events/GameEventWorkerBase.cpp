#include "game/combat/events/GameEventWorkerBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

void GameEventWorkerBase::Reflect(eng::Fields& f) {
    f("_duration", _duration);
}

void GameEventWorkerBase::Update() {
    if (_ended) return;
    _lifetime += eng::Time::UnscaledDeltaTime();
    // A duration of 0 (or less) is a worker that is already done, not a division by zero.
    const float percent = _duration > 0 ? eng::Mathf::Clamp01(_lifetime / _duration) : 1.f;
    OnWorkerUpdate(percent);
    if (percent < 1) return;
    _ended = true;
    _onGameEventEnd.Publish(this);
    eng::Destroy(&GameObject());
}

void GameEventWorkerBase::OnDestroy() {
    // Nobody hears of a destroyed worker again.
    _ended = true;
}

}  // namespace game
