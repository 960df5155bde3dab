/*
 * Creates game objects, switches them on and off and destroys them with everything below them. An
 * activation change takes two passes: flags are settled over the whole subtree, then the collected
 * components run their hooks in execution order, so hooks don't start on half-updated flags.
 * Destruction runs the hooks while the tree is still attached, then marks it, detaches it and
 * leaves the freeing to the engine. Along the way the scene is told that its hook order is stale.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

void InvalidateHookOrder(const GameObject& go) {
    // A detached tree has no scene, so there is no order to invalidate.
    if (Scene* scene = go.GetScene()) scene->InvalidateHookOrder();
}

// Brings every listed component's hook state in line with its object: creation
// on first activation, then enable/disable on each change. Hooks may change the
// tree; every condition is read again right before each call.
void ApplyHooks(std::vector<Component*>& components) {
    // Stable, so equal orders keep the order they were collected in: 0, -5, 0 runs the -5 first,
    // then the two zeros as they stood.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : components)
        c->SyncHookState();
}

}  // namespace

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, eng::Transform* parent) {
    if (parent) {
        GameObject& owner = parent->GameObject();
        auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
        GameObject* raw = object.get();
        // Linked before the hook order is invalidated below, because GetScene climbs through
        // _parent to find the scene.
        object->_transform._parent = parent;
        parent->ClearSubtreeMarks();  // a new child is not marked
        owner._children.push_back(std::move(object));
        // Set directly, without RefreshActivation: the new object has no components yet, so no
        // hook could run.
        raw->_activeInHierarchy = raw->_activeSelf && owner._activeInHierarchy;
        InvalidateHookOrder(*raw);
        return raw;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail("GameObject::Create", "no engine is running", "the object '" + name + "' is not created");
        return nullptr;
    }
    return engine->ActiveScene().CreateObject(std::move(name));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (auto& child : _children)
        child->SetLayerRecursively(layer);
}

// Only a root stores its scene, so this climbs to the top; moving a subtree needs no scene update
// further down.
Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->_transform._parent)
        root = &root->_transform._parent->GameObject();
    return root->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || IsDestroyed()) return;
    _activeSelf = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    std::vector<Component*> components;
    // The order goes stale only if the effective flag flips. Under an inactive parent,
    // SetActive(true) changes _activeSelf but leaves _activeInHierarchy false.
    const bool before = _activeInHierarchy;
    UpdateActiveFlags(components);
    if (before != _activeInHierarchy) InvalidateHookOrder(*this);
    ApplyHooks(components);
}

void GameObject::RefreshActivation(const std::vector<GameObject*>& roots) {
    std::vector<Component*> components;
    // All trees get their flags before the first hook runs, and one shared list lets ApplyHooks
    // sort across them.
    for (GameObject* root : roots) {
        root->UpdateActiveFlags(components);
        InvalidateHookOrder(*root);
    }
    ApplyHooks(components);
}

// Works top-down, since each child reads its parent's fresh flag; the starting object's parent
// must already be up to date. Components are collected whether or not a flag changed, and
// SyncHookState sorts out what each needs.
void GameObject::UpdateActiveFlags(std::vector<Component*>& out) {
    const eng::Transform* parent = _transform._parent;
    // Without a parent, being a scene root decides: a detached root counts as inactive, and so
    // does its whole tree.
    const bool parentActive = parent ? parent->GameObject()._activeInHierarchy : _scene != nullptr;
    _activeInHierarchy = _activeSelf && parentActive && !_destroying && !IsDestroyed();
    for (auto& c : _components)
        out.push_back(c.get());
    for (auto& child : _children)
        child->UpdateActiveFlags(out);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (IsDestroyed()) {
        Fail("AddComponent", "the object '" + _name + "' is destroyed", "nothing is added");
        return nullptr;
    }
    Component* raw = component.get();
    // Owner and list entry are set before SyncHookState, so a hook run from there can already
    // reach its game object and be found by GetComponent.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    InvalidateHookOrder(*this);
    raw->SyncHookState();
    return raw;
}

GameObject* GameObject::Find(std::string_view path) const {
    eng::Transform* found = _transform.Find(path);
    return found ? &found->GameObject() : nullptr;
}

// Clears the active flags and lists the components, parent before child. The destroyed mark itself
// comes later, in DestroyNow, after the hooks.
void GameObject::MarkTreeDestroyed(std::vector<Component*>& components) {
    _activeInHierarchy = false;
    for (auto& c : _components)
        components.push_back(c.get());
    for (auto& child : _children)
        child->MarkTreeDestroyed(components);
}

void GameObject::DestroyNow() {
    if (IsDestroyed() || _destroying) return;
    // Stops a hook that destroys this same object from starting over, and keeps UpdateActiveFlags
    // from turning it active again.
    _destroying = true;
    // Has to precede Detach, after which GetScene no longer finds the scene.
    InvalidateHookOrder(*this);

    std::vector<Component*> components;
    MarkTreeDestroyed(components);
    // Disable first (in hook order), then destroy, so OnDestroy sees a quiet tree.
    for (Component* c : components)
        c->SyncHookState();
    for (Component* c : components)
        c->RunDestroy();

    // Gathered afresh because hooks may have added or removed children. The list grows while it is
    // walked, hence the index: push_back would invalidate iterators.
    std::vector<GameObject*> tree{this};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (auto& child : tree[i]->_children)
            tree.push_back(child.get());
    }
    for (GameObject* go : tree) {
        go->_transform.MarkDestroyed();
        go->MarkDestroyed();
    }

    std::unique_ptr<GameObject> self = Detach();
    // A detached root stays with whoever holds it; anything else waits for the
    // end of the frame (or goes at once when no engine runs a frame).
    if (self) {
        if (Engine* engine = Engine::Current()) engine->DeferFree(std::move(self));
    }
}

void GameObject::DestroyComponent(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->_destroying = true;
    component->SyncHookState();
    component->RunDestroy();
    // Searched only after the hooks, which may have changed _components and with it the position.
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it == _components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
    InvalidateHookOrder(*this);
    // With an engine the memory outlives this call, so a hook still on the stack can return into
    // it; without one, it is freed on return.
    if (Engine* engine = Engine::Current()) engine->DeferFree(std::move(owned));
}

// Returns ownership to the caller, or null for a root that is already detached, whose holder keeps
// it. Active flags are left alone; DestroyNow has cleared them beforehand.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> self;
    if (eng::Transform* parent = _transform._parent) {
        auto& siblings = parent->GameObject()._children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const std::unique_ptr<GameObject>& c) { return c.get() == this; });
        if (it != siblings.end()) {
            self = std::move(*it);
            siblings.erase(it);
        }
        _transform._parent = nullptr;
        _transform.MarkDirty();
    } else if (_scene) {
        self = _scene->TakeRoot(this);
        _scene = nullptr;
    }
    return self;
}

}  // namespace eng
