// Throws out one item, drawn by weight, when the receiver on its object dies.
// The items it rented go back to their pool with the receiver.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/ItemWeight.h"
#include "game/world/pickups/SpawnedItems.h"

namespace game {

class ItemSpawnOnObjectDeath : public eng::Component {
public:
    const SpawnedItems& Spawned() const { return _spawned; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    std::vector<ItemWeight> _items;
    eng::Vector3 _spawnOffset;  ///< From its own position, in world axes. [Units: m]
    SpawnedItems _spawned;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
