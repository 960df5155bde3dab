// Internal to engine/physics: follows the scene's transforms. Before a step or query it moves
// kinematic bodies, static colliders and triggers to their transforms (a moved dynamic body is
// teleported) and applies changed body settings; after a step it writes dynamic bodies' poses
// back to their transforms. Between full syncs it keeps the colliders and bodies whose transforms
// were written (their listeners tell it), so a query checks only those.
#pragma once

#include <utility>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class PhysicsStructureBuilder;
struct PhysicsRegistry;

class PhysicsSceneSync {
public:
    PhysicsSceneSync(PhysicsRegistry& registry, PhysicsStructureBuilder& builder);

    /// Structure, body moves (applyMoves: also MovePosition/MoveRotation targets), collider moves.
    void Sync(bool applyMoves);
    /// Colliders only: triggers and descendants that rode along with the bodies.
    void SyncColliders();
    /// Dynamic bodies' poses to their transforms, parents first; their HasChanged is set as by any write.
    void WriteBackBodies();

    /// Only the colliders and bodies moved since the last sync. Registrations, sizes, layers and
    /// settings need the full Sync.
    void SyncMoved();
    /// A listener heard a write to its transform (queued once until the next sync).
    void NoteMoved(Collider& collider);
    void NoteMoved(Rigidbody& body);
    /// Takes it off the list of moved ones (it is leaving the world).
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);

private:
    void SyncBodies(bool applyMoves);
    void SyncBody(Rigidbody& body, bool applyMoves);
    /// True when it changed the structure (a shape or compound to rebuild).
    bool SyncCollider(Collider& collider);
    void ClearMovedBodies();
    void ClearMovedColliders();
    void TeleportBody(Rigidbody& body);
    void ApplyMove(Rigidbody& body);

    PhysicsRegistry& _registry;
    PhysicsStructureBuilder& _builder;
    // Moved since the last sync; an entry that left the world is nullptr.
    std::vector<Collider*> _movedColliders;
    std::vector<Rigidbody*> _movedBodies;
    std::vector<std::pair<int, Rigidbody*>> _writeBack;  // kept for its capacity
};

}  // namespace eng
