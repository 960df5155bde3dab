/*
 * Keeps a weapon controller in step with the visual's current owner, so clip events can act
 * without knowing who wears the visual. OnCreate finds the visual among the parents, unless one is
 * set, and subscribes to its owner. The two event handlers use whatever controller was stored last
 * and do nothing while there is none.
 */
#include "game/actors/bridges/ActorAnimationEventReceiver.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/actors/Actor.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void ActorAnimationEventReceiver::OnCreate() {
    if (!_actorVisual) _actorVisual.Reset(GameObject().GetComponentInParent<ActorVisualBase>(true));
    ActorVisualBase* visual = _actorVisual.Get();
    if (!visual) {
        eng::Log::Warning("Can't find ActorVisualBase in " + GameObject().Name() +
                          " ActorAnimationEventReceiver");
        return;
    }
    visual->Actor()
        .Subscribe([this](const eng::Ref<Actor>& owner) {
            Actor* actor = owner.Get();
            // Without an owner the reference is emptied, so clip events that still arrive fire
            // nothing.
            _weaponController.Reset(actor ? actor->GetWeaponController() : nullptr);
        })
        .AddTo(_compositeDisposable);
}

void ActorAnimationEventReceiver::OnFireEvent(int i) {
    WeaponController* controller = _weaponController.Get();
    if (!controller) return;
    if (i < 0) {
        eng::Warn(GameObject().Name(), "OnFireEvent(" + std::to_string(i) + ") names no weapon",
                  "the event is skipped");
        return;
    }
    // Skipped silently, unlike a negative index: with two weapons, 0 and 1 fire and 2 is ignored.
    if (i >= controller->Weapons().Count()) return;
    if (WeaponBase* weapon = controller->Weapons()[i].Get()) weapon->SingleShot();
}

void ActorAnimationEventReceiver::OnMeleeEvent(int) {
    if (WeaponController* controller = _weaponController.Get()) controller->MakeMeleeDamage();
}

void ActorAnimationEventReceiver::OnDestroy() {
    _compositeDisposable.Clear();
}

void ActorAnimationEventReceiver::Reflect(eng::Fields& f) {
    f("_actorVisual", _actorVisual);
    f("_weaponController", _weaponController);
}

}  // namespace game
