/*
 * Finds or makes the pool of a template, rents an instance from it and places that instance. The
 * CreateObject overloads share one path, which attaches the instance and zeroes its local pose
 * before a caller's own pose is written over it. CreateUIObject takes the instance as Rent leaves
 * it.
 */
#include "game/core/Pool.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

eng::Transform& Pool::Root() {
    if (!_universalPoolsRoot) {
        _universalPoolsRoot.Reset(&eng::GameObject::Create("Objects", &Transform())->Transform());
    }
    return *_universalPoolsRoot;
}

UniversalObjectPool* Pool::PoolFor(PoolableObject& prototype, eng::Transform* uiContainer) {
    auto it = _universalPools.find(&prototype);
    if (it != _universalPools.end()) {
        if (it->second->Prototype() == &prototype) return it->second.get();
        // The template this key named is gone and a new one took its address.
        _universalPools.erase(it);
    }
    // A container is taken only when the pool is made. For a template already pooled, uiContainer
    // has no effect and the pool keeps its first container.
    eng::Transform* container = uiContainer;
    if (!container) {
        container = &eng::GameObject::Create(prototype.GameObject().Name(), &Root())->Transform();
    }
    // Must be owned by a shared_ptr: the pool calls weak_from_this so that a returning instance
    // can find it.
    auto pool = std::make_shared<UniversalObjectPool>(prototype, *container);
    UniversalObjectPool* raw = pool.get();
    _universalPools.emplace(&prototype, std::move(pool));
    return raw;
}

PoolableObject* Pool::CreateObject(PoolableObject* prototype, eng::Transform* attachTransform) {
    if (!prototype) {
        eng::Log::Error("Can't create object from pool!!");
        return nullptr;
    }
    // Rent activates the instance and runs its rent hooks, so those hooks run before the placement
    // below.
    PoolableObject* instance = PoolFor(*prototype, nullptr)->Rent();
    if (!instance) return nullptr;
    eng::Transform& t = instance->Transform();
    t.SetParent(attachTransform, true);
    t.SetLocalPosition(eng::Vector3::Zero());
    t.SetLocalRotation(eng::Quaternion::Identity());
    return instance;
}

PoolableObject* Pool::CreateObject(PoolableObject* prototype, eng::Transform* attachTransform,
                                   const eng::Vector3& worldPos, const eng::Quaternion& rotation) {
    PoolableObject* instance = CreateObject(prototype, attachTransform);
    if (instance) instance->Transform().SetPositionAndRotation(worldPos, rotation);
    return instance;
}

PoolableObject* Pool::CreateObject(PoolableObject* prototype, eng::Transform* attachTransform,
                                   const eng::Vector3& worldPos, const eng::Vector3& localEulerRot) {
    PoolableObject* instance = CreateObject(prototype, attachTransform);
    if (instance) {
        instance->Transform().SetPosition(worldPos);
        // The position is in world space, but this rotation is relative to attachTransform.
        instance->Transform().SetLocalEulerAngles(localEulerRot);
    }
    return instance;
}

std::vector<Pool::PoolSize> Pool::Sizes() const {
    std::vector<PoolSize> sizes;
    for (const auto& [key, pool] : _universalPools) {
        const PoolableObject* prototype = pool->Prototype();
        // A pool whose template is destroyed has no name to report and is left out, even if rented
        // instances live on.
        if (!prototype) continue;
        sizes.push_back({prototype->GameObject().Name(), pool->LiveCount(), pool->IdleCount()});
    }
    // The map is keyed by address, which differs from run to run; reports must not.
    std::sort(sizes.begin(), sizes.end(), [](const PoolSize& a, const PoolSize& b) {
        // The counts order templates that share an object name.
        return std::tie(a.name, a.live, a.idle) < std::tie(b.name, b.live, b.idle);
    });
    return sizes;
}

PoolableObject* Pool::CreateUIObject(PoolableObject* prototype, eng::Transform* attachTransform) {
    if (!prototype) {
        eng::Log::Error("Can't create object from pool!!");
        return nullptr;
    }
    // Without attachTransform the container is Root() itself, not a child named after the
    // template.
    return PoolFor(*prototype, attachTransform ? attachTransform : &Root())->Rent();
}

}  // namespace game
