// The set of root objects that play. Objects are created in the current
// engine's scene; a scene load replaces the whole set at the end of a frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Scene {
public:
    explicit Scene(std::string name = "Untitled") : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }

    GameObject* CreateObject(std::string name = "GameObject");
    /// Adopts a detached tree as a root and runs its lifecycle hooks.
    GameObject* AddRoot(std::unique_ptr<GameObject> root);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    /// Makes every child of holder (an inactive tree of this scene) a root, then
    /// runs the hooks of all of them in one pass, in execution order across the
    /// whole set, so a scene's objects are created as one. Placements are kept.
    void AdoptChildrenAsRoots(GameObject& holder);

    /// First component of type T on an active object, depth-first over the roots.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots) {
            if (root->IsDestroyed()) continue;
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> all;
        for (const auto& root : _roots) {
            if (root->IsDestroyed()) continue;
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            all.insert(all.end(), found.begin(), found.end());
        }
        return all;
    }
    /// A root object by name.
    GameObject* Find(std::string_view name) const;

    /// Every live component of active objects in hook order: depth-first,
    /// list order, then stably by execution order. Cached until the tree changes.
    const std::vector<Component*>& HookOrder();
    /// The components of HookOrder() whose hook of phase the engine has not found empty.
    const std::vector<Component*>& HookOrder(HookPhase phase);
    void InvalidateHookOrder() { _hookOrderDirty = true; }
    /// Some component of the phase's order has shown an empty hook: filter it out next time.
    void ForgetEmptyHooks(HookPhase phase) { _phaseOrderDirty[static_cast<int>(phase)] = true; }

    /// Destroys every root (used when the scene is replaced).
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _hookOrder;
    std::vector<Component*> _ordered;  ///< Rebuild scratch: the components with an execution order.
    std::vector<Component*> _phaseOrder[kHookPhases];
    bool _hookOrderDirty = true;
    bool _phaseOrderDirty[kHookPhases] = {true, true, true};
};

}  // namespace eng
