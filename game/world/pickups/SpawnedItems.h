// The items a spawner rented and still owns: returned to their pool with the
// spawner's owner, unless one went back by itself meanwhile.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/ItemWeight.h"
#include "game/core/PoolableObject.h"

namespace game {

class SpawnedItems {
public:
    /// Rents one item drawn by weight from items under parent at position; false when none was drawn.
    bool SpawnOne(const std::vector<ItemWeight>& items, eng::Transform& parent, const eng::Vector3& position);
    /// Returns every item still out.
    void ReturnAll();
    /// Items still out of their pool.
    int OutCount() const;

private:
    std::vector<eng::Ref<PoolableObject>> _items;
};

}  // namespace game
