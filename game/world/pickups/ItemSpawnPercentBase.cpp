/*
 * Turns health changes of the receiver on the same object into item drops. Each change is compared
 * with all thresholds still armed; a spent one stays spent until the receiver is next rented from
 * the pool.
 */
#include "game/world/pickups/ItemSpawnPercentBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageReceiver.h"
#include "game/core/PoolableObject.h"

namespace game {

void ItemSpawnPercentBase::Reflect(eng::Fields& f) {
    f("_config", _config);
    f("_spawnOffset", _spawnOffset);
    f("_fromZero", _fromZero);
}

void ItemSpawnPercentBase::OnCreate() {
    auto* receiver = GameObject().GetComponent<IDamageReceiver>();
    if (!receiver) return;
    receiver->OnHealthPointsChangeAsObservable()
        .Subscribe([this](const eng::Vector2Int& health) { OnHealthChanged(health.x, health.y); })
        .AddTo(_compositeDisposable);
    if (auto* owner = dynamic_cast<PoolableObject*>(receiver)) {
        owner->OnBeforeRentFromPoolAsObservable()
            .Subscribe([this] {
                for (PercentConfig& config : _config)
                    config.WasSpawned = false;
            })
            .AddTo(_compositeDisposable);
        owner->OnReturnToPoolAsObservable()
            .Subscribe([this] { _spawned.ReturnAll(); })
            .AddTo(_compositeDisposable);
    }
}

void ItemSpawnPercentBase::OnHealthChanged(int current, int maximum) {
    // Guards the division below against a zero maximum.
    if (maximum <= 0) return;
    // Cast before dividing: 30 of 100 gives 0.3, where integer division would give 0.
    const float percent = static_cast<float>(current) / static_cast<float>(maximum);
    // The loop does not stop at the first match: without _fromZero, one hit from 1.0 down to 0.2
    // fires thresholds 0.75, 0.5 and 0.25 together.
    for (PercentConfig& config : _config) {
        if (config.WasSpawned) continue;
        const bool reached = _fromZero ? percent >= config.PercentRange : percent <= config.PercentRange;
        if (!reached) continue;
        // Marked only when an item was drawn, so an empty draw leaves the threshold armed for the
        // next health change.
        if (_spawned.SpawnOne(config.Items, Transform(), Transform().Position() + _spawnOffset))
            config.WasSpawned = true;
    }
}

void ItemSpawnPercentBase::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
