/*
 * Rents weighted random items from the pool and keeps references to them, so that a spawner can
 * hand them back together. An item may leave by itself, so each use of the list tests for empty
 * and idle references.
 */
#include "game/world/pickups/SpawnedItems.h"

#include "engine/math/Quaternion.h"
#include "game/core/Ext.h"
#include "game/core/Pool.h"

namespace game {

bool SpawnedItems::SpawnOne(const std::vector<ItemWeight>& items, eng::Transform& parent,
                            const eng::Vector3& position) {
    const ItemWeight* item = Ext::RandomElementByWeight(items);
    if (!item) return false;
    Pool* pool = Pool::Instance();
    eng::GameObject* itemTemplate = item->Item.Get();
    PoolableObject* prototype = itemTemplate ? itemTemplate->GetComponent<PoolableObject>() : nullptr;
    if (pool && prototype) {
        if (PoolableObject* rented =
                pool->CreateObject(prototype, &parent, position, eng::Quaternion::Identity())) {
            // Drops stale entries at each rent, so items that went back by themselves do not pile
            // up in the list.
            std::erase_if(_items,
                          [](const eng::Ref<PoolableObject>& ref) { return !ref || ref->IsIdleInPool(); });
            _items.emplace_back(rented);
            rented->InitializationFinished();
        }
    }
    // True means an item was drawn, even if a missing pool or prototype or a failed rent left
    // nothing placed.
    return true;
}

void SpawnedItems::ReturnAll() {
    // The list is emptied before the first return, so a spawn or nested call set off by a return
    // cannot disturb the loop.
    const std::vector<eng::Ref<PoolableObject>> items = std::move(_items);
    _items.clear();
    for (const eng::Ref<PoolableObject>& ref : items) {
        PoolableObject* item = ref.Get();
        if (item && !item->IsIdleInPool()) item->ReturnToPool();
    }
}

int SpawnedItems::OutCount() const {
    int out = 0;
    for (const eng::Ref<PoolableObject>& ref : _items) {
        if (ref && !ref->IsIdleInPool()) ++out;
    }
    return out;
}

}  // namespace game
