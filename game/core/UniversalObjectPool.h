// The idle instances of one template, first in first out, waiting inactive
// under their container. Owned through a shared_ptr so that an instance
// returned after its pool is gone finds nothing to return to. Unbounded: pooling exists so that frequent
// objects cost no creation or destruction during play.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/PoolableObject.h"

namespace game {

class UniversalObjectPool : public std::enable_shared_from_this<UniversalObjectPool> {
public:
    UniversalObjectPool(PoolableObject& prototype, eng::Transform& container);

    /// The oldest idle instance, or a new one; rented through the full hook order.
    PoolableObject* Rent();
    /// The template this pool rents copies of; nullptr once it has been destroyed.
    PoolableObject* Prototype() const { return _prototype.Get(); }
    eng::Transform* Container() const { return _container.Get(); }
    int IdleCount() const { return static_cast<int>(_idle.size()); }
    /// Instances of this pool still in existence, rented or idle: what a leak of rents grows.
    int LiveCount() const;

private:
    PoolableObject* CreateInstance();
    void TakeBack(PoolableObject& instance);

    eng::Ref<PoolableObject> _prototype;
    eng::Ref<eng::Transform> _container;
    std::deque<eng::Ref<PoolableObject>> _idle;
    /// Every instance made, for LiveCount; destroyed ones are dropped as it counts.
    mutable std::vector<eng::Ref<PoolableObject>> _instances;
};

}  // namespace game
