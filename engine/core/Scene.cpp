/*
 * Owns the root objects and derives from their trees the flat lists of components that hooks run
 * over. Adding, adopting or taking a root only sets a dirty flag; the next HookOrder call rebuilds
 * the full list and marks each phase's list stale, and those are filtered again on request. The
 * lists hold raw pointers, so a tree change must set the flag before they are read again.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {
namespace {

// An inactive object cuts off its whole subtree. Otherwise its own components come before those of
// its children.
void CollectHookOrder(const GameObject& go, std::vector<Component*>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components())
        out.push_back(c.get());
    for (const auto& child : go.Children())
        CollectHookOrder(*child, out);
}

}  // namespace

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(std::string name) {
    return AddRoot(GameObject::CreateDetached(std::move(name)));
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
    if (!root) return nullptr;
    GameObject* raw = root.get();
    raw->_scene = this;
    raw->_transform._parent = nullptr;
    _roots.push_back(std::move(root));
    _hookOrderDirty = true;
    raw->RefreshActivation();
    return raw;
}

void Scene::AdoptChildrenAsRoots(GameObject& holder) {
    std::vector<GameObject*> adopted;
    while (!holder._children.empty()) {
        std::unique_ptr<GameObject> child = std::move(holder._children.front());
        holder._children.erase(holder._children.begin());
        // Read while the parent link still stands, since the position taken from it must include
        // the parent's pose. The read also clears the child's subtree mark, without which
        // MarkDirty below would return early.
        const Matrix4x4 world = child->_transform.LocalToWorldMatrix();
        child->_transform._parent = nullptr;
        child->_transform._localPosition = world.GetPosition();
        child->_transform._localRotation = child->_transform.Rotation().Normalized();
        child->_transform.MarkDirty();
        child->_scene = this;
        adopted.push_back(child.get());
        _roots.push_back(std::move(child));
    }
    _hookOrderDirty = true;
    GameObject::RefreshActivation(adopted);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& root : _roots) {
        if (!root->IsDestroyed() && root->Name() == name) return root.get();
    }
    return nullptr;
}

const std::vector<Component*>& Scene::HookOrder() {
    if (_hookOrderDirty) {
        _hookOrder.clear();
        for (const auto& root : _roots)
            CollectHookOrder(*root, _hookOrder);
        // Nearly every component runs at order 0: those keep their place, and only the few with
        // an order of their own are sorted (stably) and put before or after them.
        _ordered.clear();
        // Compacts in place: the write position never passes the read position. With A(0) B(5)
        // C(0) D(-2) E(5), A and C stay, the rest sort to D B E, and the result is D A C B E.
        auto zero = _hookOrder.begin();
        for (Component* c : _hookOrder) {
            if (c->ExecutionOrder() == 0) {
                *zero++ = c;
            } else {
                _ordered.push_back(c);
            }
        }
        _hookOrder.erase(zero, _hookOrder.end());
        if (!_ordered.empty()) {
            std::stable_sort(_ordered.begin(), _ordered.end(), [](const Component* a, const Component* b) {
                return a->ExecutionOrder() < b->ExecutionOrder();
            });
            const auto after = std::find_if(_ordered.begin(), _ordered.end(),
                                            [](const Component* c) { return c->ExecutionOrder() > 0; });
            _hookOrder.insert(_hookOrder.begin(), _ordered.begin(), after);
            _hookOrder.insert(_hookOrder.end(), after, _ordered.end());
        }
        _hookOrderDirty = false;
        for (bool& dirty : _phaseOrderDirty)
            dirty = true;
    }
    return _hookOrder;
}

const std::vector<Component*>& Scene::HookOrder(HookPhase phase) {
    // Must run before the flag test, because a rebuild of the full list sets the flag of every
    // phase.
    const std::vector<Component*>& all = HookOrder();
    const int index = static_cast<int>(phase);
    std::vector<Component*>& order = _phaseOrder[index];
    if (_phaseOrderDirty[index]) {
        order.clear();
        for (Component* c : all) {
            if (!c->HasEmptyHook(phase)) order.push_back(c);
        }
        _phaseOrderDirty[index] = false;
    }
    return order;
}

void Scene::DestroyAll() {
    // Roots may create or destroy other roots in their hooks; take one at a time.
    while (!_roots.empty()) {
        GameObject* root = _roots.back().get();
        if (root->IsDestroyed()) {
            _roots.pop_back();
            continue;
        }
        root->DestroyNow();
        // DestroyNow hands the root to the engine's deferred list; when no engine
        // is running it is still here and goes now.
        if (!_roots.empty() && _roots.back().get() == root) _roots.pop_back();
    }
    // These point to components of the roots just destroyed. The phase flags need no change, as
    // the next HookOrder rebuild sets them.
    _hookOrder.clear();
    for (std::vector<Component*>& order : _phaseOrder)
        order.clear();
    _hookOrderDirty = true;
}

// Passes ownership to the caller and keeps the order of the other roots; null when root is not in
// this scene's list.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(),
                           [&](const std::unique_ptr<GameObject>& r) { return r.get() == root; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    _hookOrderDirty = true;
    return owned;
}

}  // namespace eng
