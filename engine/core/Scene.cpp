#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {
namespace {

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
        std::stable_sort(_hookOrder.begin(), _hookOrder.end(), [](const Component* a, const Component* b) {
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
        _hookOrderDirty = false;
    }
    return _hookOrder;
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
    _hookOrder.clear();
}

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
