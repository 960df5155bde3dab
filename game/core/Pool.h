// Rents pooled objects by template. Idle instances wait under "Objects", one
// container per template, below the Pool's own object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/PoolableObject.h"
#include "game/core/Singleton.h"
#include "game/core/UniversalObjectPool.h"

namespace game {

class Pool : public Singleton<Pool> {
public:
    /// Rents an instance of the template's PoolableObject under attachTransform
    /// (nullptr: the scene root) at local zero and identity rotation.
    PoolableObject* CreateObject(PoolableObject* prototype, eng::Transform* attachTransform);
    PoolableObject* CreateObject(PoolableObject* prototype, eng::Transform* attachTransform,
                                 const eng::Vector3& worldPos, const eng::Quaternion& rotation);
    PoolableObject* CreateObject(PoolableObject* prototype, eng::Transform* attachTransform,
                                 const eng::Vector3& worldPos, const eng::Vector3& localEulerRot);
    /// For UI elements: the pool's container is attachTransform itself and the
    /// instance keeps its authored placement.
    PoolableObject* CreateUIObject(PoolableObject* prototype, eng::Transform* attachTransform);

    /// A template's root object as a rentable prototype (its PoolableObject), or nullptr.
    template <class T = PoolableObject>
    T* CreateObject(eng::GameObject* templateRoot, eng::Transform* attachTransform) {
        PoolableObject* prototype = templateRoot ? templateRoot->GetComponent<PoolableObject>() : nullptr;
        return dynamic_cast<T*>(CreateObject(prototype, attachTransform));
    }

    /// One template's pool as diagnostics see it.
    struct PoolSize {
        std::string name;  ///< The template's object name.
        int live = 0;      ///< Instances in existence, rented or idle. [Limit: >= 0]
        int idle = 0;      ///< Of those, waiting to be rented. [Limit: 0..live]
    };
    /// Every pool of a template still alive, by name.
    std::vector<PoolSize> Sizes() const;

private:
    UniversalObjectPool* PoolFor(PoolableObject& prototype, eng::Transform* uiContainer);
    eng::Transform& Root();

    /// Keyed by template address; each pool holds its template by Ref, so a key whose template
    /// died is recognised and replaced instead of renting the wrong template.
    std::map<const PoolableObject*, std::shared_ptr<UniversalObjectPool>> _universalPools;
    eng::Ref<eng::Transform> _universalPoolsRoot;
};

}  // namespace game
