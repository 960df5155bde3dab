#include "game/core/UniversalObjectPool.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

UniversalObjectPool::UniversalObjectPool(PoolableObject& prototype, eng::Transform& container)
    : _prototype(&prototype), _container(&container) {}

PoolableObject* UniversalObjectPool::CreateInstance() {
    PoolableObject* prototype = _prototype.Get();
    if (!prototype) {
        const eng::Transform* container = _container.Get();
        return eng::Recover<PoolableObject*>(
            "Pool '" + (container ? container->GameObject().Name() : std::string()) + "'",
            "its template has been destroyed", "no new instance is made", nullptr);
    }
    eng::Transform* container = _container.Get();
    PoolableObject* instance = eng::Instantiate(*prototype, container);
    if (!instance) return nullptr;
    _instances.emplace_back(instance);
    // Made active so that its creation hooks run first; it is then parked like
    // any idle instance and rented through the same steps.
    instance->GameObject().SetActive(false);
    // The pool is the first subscriber of the return stream, so a returned
    // object is inactive and home before anyone else hears of it.
    std::weak_ptr<UniversalObjectPool> pool = weak_from_this();
    eng::AddTo(instance->OnReturnToPoolAsObservable().Subscribe([pool, instance] {
        if (auto owner = pool.lock()) owner->TakeBack(*instance);
    }),
               *instance);
    return instance;
}

int UniversalObjectPool::LiveCount() const {
    std::erase_if(_instances, [](const eng::Ref<PoolableObject>& instance) { return !instance; });
    return static_cast<int>(_instances.size());
}

PoolableObject* UniversalObjectPool::Rent() {
    PoolableObject* instance = nullptr;
    while (!instance && !_idle.empty()) {
        instance = _idle.front().Get();  // skips instances destroyed while idle
        _idle.pop_front();
    }
    if (!instance) instance = CreateInstance();
    if (!instance) return nullptr;
    instance->_idleInPool = false;
    instance->OnBeforeRentFromPool();
    instance->GameObject().SetActive(true);
    instance->OnAfterRentFromPool();
    return instance;
}

void UniversalObjectPool::TakeBack(PoolableObject& instance) {
    instance.OnBeforeReturnToPool();
    instance.GameObject().SetActive(false);
    if (eng::Transform* container = _container.Get()) instance.Transform().SetParent(container, true);
    instance.OnAfterReturnToPool();
    instance._idleInPool = true;
    _idle.emplace_back(&instance);
}

}  // namespace game
