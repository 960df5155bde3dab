// Internal to engine/physics: follows the scene's transforms. Before a step or query it moves
// kinematic bodies, static colliders and triggers to their transforms (a moved dynamic body is
// teleported) and applies changed body settings; after a step it writes dynamic bodies' poses
// back to their transforms.
#pragma once

namespace eng {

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

private:
    void SyncBodies(bool applyMoves);
    void TeleportBody(Rigidbody& body);
    void ApplyMove(Rigidbody& body);

    PhysicsRegistry& _registry;
    PhysicsStructureBuilder& _builder;
};

}  // namespace eng
