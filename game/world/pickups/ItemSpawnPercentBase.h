// Throws out items as the health of the receiver on its object crosses
// authored fractions (falling below them, or rising above them with fromZero).
// Each threshold fires once per life of the receiver: a rent from the pool arms
// them all again, and the items rented go back with the receiver.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/ItemWeight.h"
#include "game/world/pickups/SpawnedItems.h"

namespace game {

class ItemSpawnPercentBase : public eng::Component {
public:
    struct PercentConfig {
        float PercentRange = 0;  ///< Health fraction of the threshold. [Limit: 0..1]
        std::vector<ItemWeight> Items;
        bool WasSpawned = false;
        void Reflect(eng::Fields& f) {
            f("PercentRange", PercentRange);
            f("Items", Items);
        }
    };

    const std::vector<PercentConfig>& Configs() const { return _config; }
    const SpawnedItems& Spawned() const { return _spawned; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void OnHealthChanged(int current, int maximum);

    std::vector<PercentConfig> _config;
    eng::Vector3 _spawnOffset;  ///< [Units: m]
    bool _fromZero = false;
    SpawnedItems _spawned;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
