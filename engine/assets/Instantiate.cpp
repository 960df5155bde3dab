/*
 * Copies object trees in two passes. CreateRoot makes an inactive root, then CloneInto lets
 * CopyNode build the objects and components and record each source and its clone in a FieldCloner,
 * and afterwards copies the component fields. The public functions differ in how they place the
 * root and what they return. Activation has to come after copying and placing, because it is what
 * lets hooks run; InstantiateInactive leaves that step to its caller.
 */
#include "engine/assets/Instantiate.h"

#include <typeindex>
#include <vector>

#include "engine/assets/FieldCloner.h"
#include "engine/assets/TypeName.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

// Links a component to its copy between the two passes: CopyNode collects the pairs and CloneInto
// reads them. The pointers own nothing.
struct ComponentPair {
    Component* source;
    Component* clone;
};

// Walks up the parents and prepends each name, so Gun under Arm under Robot gives "Robot/Arm/Gun".
// Used for the error message only.
std::string PathInTree(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.Transform().Parent(); t; t = t->Parent()) {
        path = t->GameObject().Name() + "/" + path;
    }
    return path;
}

// The tree is copied top-down with every object inactive, so no hook runs
// before all fields are in place.
void CopyNode(GameObject& source, GameObject& clone, const GameObject& cloneRoot, FieldCloner& cloner,
              std::vector<ComponentPair>& pairs) {
    clone.SetName(source.Name());
    clone.SetLayer(source.Layer());
    Transform& to = clone.Transform();
    const Transform& from = source.Transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    cloner.Map(source, clone);
    // Transforms are recorded beside their objects, so that a reference to either one can be
    // matched to its counterpart in the copy.
    cloner.Map(source.Transform(), clone.Transform());

    // Snapshots: cloning an object under itself adds to the lists being read.
    std::vector<Component*> components;
    for (const auto& c : source.Components()) {
        if (!c->IsDestroyed()) components.push_back(c.get());
    }
    std::vector<GameObject*> children;
    for (const auto& child : source.Children()) {
        // When the parent lies inside the prototype, the new root is already among the children
        // being read. Copying it too would recurse without end, as each pass would find the child
        // it had just created.
        if (!child->IsDestroyed() && child.get() != &cloneRoot) children.push_back(child.get());
    }

    for (Component* component : components) {
        // typeid on the dereferenced pointer gives the dynamic type, which is the one whose
        // factory is needed.
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*component)));
        if (!info || !info->createComponent) {
            Fail("Instantiate",
                 "the component type '" + TypeDisplayName(typeid(*component)) + "' on '" +
                     PathInTree(source) + "' is not registered",
                 "the component is skipped");
            continue;
        }
        Component* copy = clone.AddComponent(info->createComponent());
        // A component that could not be added gets no pair, so the second pass does not touch it.
        if (!copy) continue;
        // Set while the clone is still inactive, so the flag is in place before any activation.
        copy->SetEnabled(component->Enabled());
        cloner.Map(*component, *copy);
        pairs.push_back({component, copy});
    }
    for (GameObject* child : children) {
        GameObject* childClone = GameObject::Create(child->Name(), &clone.Transform());
        // The child takes its own active flag at once; the inactive clone root above it still
        // keeps it inactive in the hierarchy.
        childClone->SetActive(child->ActiveSelf());
        CopyNode(*child, *childClone, cloneRoot, cloner, pairs);
    }
}

/// A fresh, inactive root for a copy of prototype: under parent, or a scene root.
GameObject* CreateRoot(GameObject& prototype, Transform* parent) {
    // Both checks come before Create, so a refused call leaves no stray object behind.
    if (prototype.IsDestroyed()) {
        Fail("Instantiate", "the prototype '" + prototype.Name() + "' is destroyed", "nothing is made");
        return nullptr;
    }
    if (parent && parent->IsDestroyed()) {
        Fail("Instantiate", "the parent of the new '" + prototype.Name() + "' is destroyed",
             "nothing is made");
        return nullptr;
    }
    GameObject* root = GameObject::Create(prototype.Name(), parent);
    if (root) root->SetActive(false);
    return root;
}

}  // namespace

void CloneInto(GameObject& prototype, GameObject& root, FieldCloner& cloner) {
    root.SetActive(false);
    std::vector<ComponentPair> pairs;
    CopyNode(prototype, root, root, cloner, pairs);
    // Fields wait until the whole tree exists. A component on the root may refer to the last
    // child, whose clone is not recorded until CopyNode has finished.
    for (const ComponentPair& p : pairs)
        cloner.CopyFields(*p.source, *p.clone);
}

GameObject* InstantiateInactive(GameObject& prototype, Transform* parent) {
    GameObject* root = CreateRoot(prototype, parent);
    if (!root) return nullptr;
    FieldCloner cloner;
    CloneInto(prototype, *root, cloner);
    return root;
}

GameObject* Instantiate(GameObject& prototype, Transform* parent, bool worldPositionStays) {
    GameObject* root = CreateRoot(prototype, parent);
    if (!root) return nullptr;
    FieldCloner cloner;
    CloneInto(prototype, *root, cloner);
    if (worldPositionStays && parent) {
        Transform& t = root->Transform();
        const Transform& from = prototype.Transform();
        const Vector3 worldScale = from.LossyScale();
        const Vector3 parentScale = parent->LossyScale();
        // A parent axis scaled to zero gives a local scale of 0 instead of a division by zero.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
        t.SetPositionAndRotation(from.Position(), from.Rotation());
        // The local scale is the world scale divided by the parent's, per axis: 6 under a parent
        // scaled by 2 becomes 3.
        t.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                         safeDiv(worldScale.z, parentScale.z)});
    }
    // Activation comes last, so hooks see the copied fields and the final pose.
    root->SetActive(prototype.ActiveSelf());
    return root;
}

GameObject* Instantiate(GameObject& prototype, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* root = CreateRoot(prototype, parent);
    if (!root) return nullptr;
    FieldCloner cloner;
    CloneInto(prototype, *root, cloner);
    // Only position and rotation are replaced; the scale stays the prototype's local scale, as
    // CopyNode set it.
    root->Transform().SetPositionAndRotation(position, rotation);
    root->SetActive(prototype.ActiveSelf());
    return root;
}

Component* InstantiateComponent(Component& prototypeComponent, Transform* parent) {
    GameObject& prototype = prototypeComponent.GameObject();
    GameObject* root = CreateRoot(prototype, parent);
    if (!root) return nullptr;
    FieldCloner cloner;
    CloneInto(prototype, *root, cloner);
    root->SetActive(prototype.ActiveSelf());
    Object* clone = cloner.CloneOf(prototypeComponent);
    // Activation may already have run hooks that destroyed the copy, so a destroyed clone is
    // returned as nullptr, just like one that was not found.
    return clone && !clone->IsDestroyed() ? dynamic_cast<Component*>(clone) : nullptr;
}

}  // namespace eng
