// Instances of templates (or of any object tree): a deep copy made through the
// type registry's factories and each component's Reflect, with references
// inside the copied tree redirected to the copy. The copy is attached under
// the parent (or as a root of the current engine's scene) and then the usual
// lifecycle rules run: OnCreate and OnEnable in hook order when it ends up
// active in the hierarchy; a template whose root is inactive gives an inactive
// instance. Component types that are not registered are reported and skipped.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class FieldCloner;

/// A copy of prototype under parent (nullptr: a root of the current scene).
/// worldPositionStays = false keeps the prototype's local position, rotation
/// and scale under the new parent; true keeps its world pose. nullptr (and an
/// error) when the prototype is destroyed or there is no scene to put it in.
GameObject* Instantiate(GameObject& prototype, Transform* parent = nullptr, bool worldPositionStays = false);
/// As above, placed at a world position and rotation before any hook runs.
GameObject* Instantiate(GameObject& prototype, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// A copy whose root is left inactive (ActiveSelf() false) so that no hook runs
/// until the caller activates it; the prototype's own active flag is not applied.
GameObject* InstantiateInactive(GameObject& prototype, Transform* parent = nullptr);

/// Copies the prototype's whole object tree and returns the clone's counterpart of prototypeComponent.
Component* InstantiateComponent(Component& prototypeComponent, Transform* parent = nullptr);
template <class T>
T* Instantiate(T& prototypeComponent, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
    return dynamic_cast<T*>(InstantiateComponent(prototypeComponent, parent));
}

/// Engine of Instantiate, for builders of object trees: turns root (a fresh
/// object without components or children) into a copy of prototype's name,
/// layer, local transform, components and children, with every prototype
/// object recorded in cloner and the fields copied. root's active flag is left
/// false; the caller sets it once the copy is placed.
void CloneInto(GameObject& prototype, GameObject& root, FieldCloner& cloner);

}  // namespace eng
