/*
 * Links the tween to the receiver's health for the component's lifetime: OnCreate subscribes,
 * OnDestroy unsubscribes.
 */
#include "game/world/breakables/BounceOnHit.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/IDamageReceiver.h"

namespace game {

void BounceOnHit::Reflect(eng::Fields& f) {
    f("_tween", _tween);
}

void BounceOnHit::Bounce() {
    if (eng::TweenAnimation* tween = _tween.Get()) tween->Restart();
}

void BounceOnHit::OnCreate() {
    if (auto* receiver = GameObject().GetComponentInParent<IDamageReceiver>(true)) {
        // The health values are ignored, so a rise replays the tween as a loss does. Without a
        // receiver, only direct calls do.
        receiver->OnHealthPointsChangeAsObservable()
            .Subscribe([this](const eng::Vector2Int&) { Bounce(); })
            .AddTo(_compositeDisposable);
    }
}

void BounceOnHit::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
