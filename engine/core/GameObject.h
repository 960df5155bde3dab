// A node of the scene: name, layer, active flag, one Transform and an ordered
// list of components. A game object is owned by its parent, by its scene (as a
// root) or, detached, by whoever holds the unique_ptr (templates are detached
// trees and are never active in the hierarchy).
#pragma once

#include "engine/core/ChangeEpoch.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    /// A new object in the current engine's scene, under parent when given.
    static GameObject* Create(std::string name = "GameObject", eng::Transform* parent = nullptr);
    /// A new object outside any scene (the building block of templates).
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        ChangeEpoch::Advance();
    }
    /// Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    eng::Transform& Transform() { return _transform; }
    const eng::Transform& Transform() const { return _transform; }
    /// The scene this tree belongs to, or nullptr for a detached tree.
    Scene* GetScene() const;

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    /// First component of this object that is a T (interfaces work).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
        }
        return result;
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const eng::Transform* t = &_transform; t; t = t->Parent()) {
            const GameObject& go = t->GameObject();
            if (!includeInactive && !go.ActiveInHierarchy() && t != &_transform) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    /// This object and its descendants, depth-first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// A child (or a path "A/B/C") by name.
    GameObject* Find(std::string_view path) const;

    // Engine internals, public for the scene and the asset layer.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    void DestroyNow();
    void DestroyComponent(Component* component);
    /// Recomputes active-in-hierarchy below this object and runs the hooks.
    void RefreshActivation();
    /// The same over several trees in one pass: hooks in execution order across all of them.
    static void RefreshActivation(const std::vector<GameObject*>& roots);

private:
    friend class eng::Transform;
    friend class Component;
    friend class Scene;

    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }

    /// Takes this object out of its current owner.
    std::unique_ptr<GameObject> Detach();
    void UpdateActiveFlags(std::vector<Component*>& changed);
    void MarkTreeDestroyed(std::vector<Component*>& components);

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    eng::Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    Scene* _scene = nullptr;  // set on scene roots only
    bool _destroying = false;
};

}  // namespace eng
