/*
 * Publishes the barrel as a point of interest when it breaks; turning unbroken again publishes
 * nothing.
 */
#include "game/world/breakables/Barrel.h"

namespace game {

void Barrel::OnCreate() {
    ExplosiveLevelObject::OnCreate();
    IsBroken()
        .Subscribe([this](const bool& broken) {
            if (broken) _onTriggerAsObservable.Publish(this);
        })
        .AddTo(_compositeDisposable);
}

}  // namespace game
