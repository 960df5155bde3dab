/*
 * Hooks the damage receiver on the same object: its death spawns one weighted item, and its return
 * to the pool takes back whatever is still out.
 */
#include "game/world/pickups/ItemSpawnOnObjectDeath.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/PoolableObject.h"

namespace game {

void ItemSpawnOnObjectDeath::Reflect(eng::Fields& f) {
    f("_items", _items);
    f("_spawnOffset", _spawnOffset);
}

void ItemSpawnOnObjectDeath::OnCreate() {
    auto* receiver = GameObject().GetComponent<IDamageReceiver>();
    // Without a receiver nothing is subscribed and the component stays idle.
    if (!receiver) return;
    receiver->OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3&) {
            // The vector the death event carries is ignored; the place comes from this component's
            // own transform at that moment.
            _spawned.SpawnOne(_items, Transform(), Transform().Position() + _spawnOffset);
        })
        .AddTo(_compositeDisposable);
    if (auto* owner = dynamic_cast<PoolableObject*>(receiver)) {
        owner->OnReturnToPoolAsObservable()
            .Subscribe([this] { _spawned.ReturnAll(); })
            .AddTo(_compositeDisposable);
    }
}

void ItemSpawnOnObjectDeath::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
