/*
 * Walks an object tree and grows one box over the world bounds of its colliders, passing the box
 * and the found flag by reference through the recursion.
 */
#include "game/world/scene/ColliderBounds.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {
namespace {

// Depth first without collecting a list: called every frame a platform moves.
void Add(const eng::GameObject& object, eng::Bounds& bounds, bool& found) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed()) continue;
        const auto* collider = dynamic_cast<const eng::Collider*>(component.get());
        if (!collider) continue;
        // The first collider replaces the box instead of extending it; otherwise the default-made
        // box would be counted in.
        if (found) {
            bounds.Encapsulate(collider->WorldBounds());
        } else {
            bounds = collider->WorldBounds();
            found = true;
        }
    }
    for (const auto& child : object.Children())
        Add(*child, bounds, found);
}

}  // namespace

bool ColliderBounds(const eng::GameObject& root, eng::Bounds& bounds) {
    bool found = false;
    eng::Bounds all;
    Add(root, all, found);
    // Copied only on success, which keeps the caller's box untouched otherwise.
    if (found) bounds = all;
    return found;
}

}  // namespace game
