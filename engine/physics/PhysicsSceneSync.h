// Internal to engine/physics: follows the scene's transforms. Before a step or query it moves
// kinematic bodies, static colliders and triggers to their transforms (a moved dynamic body is
// teleported) and applies changed body settings; after a step it writes dynamic bodies' poses
// back to their transforms. Between full syncs it keeps the colliders and bodies whose transforms
// were written (their listeners tell it), so a query checks only those.
#pragma once

#include <cstddef>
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
    void TeleportBody(Rigidbody& body);
    void ApplyMove(Rigidbody& body);

    PhysicsRegistry& _registry;
    PhysicsStructureBuilder& _builder;
    // Colliders or bodies moved since the last sync, each once (its _movedIndex is its place, -1
    // when not listed); one that leaves the world leaves a nullptr behind.
    template <class T>
    class MovedList {
    public:
        void Note(T& item) {
            if (item._movedIndex >= 0) return;
            item._movedIndex = static_cast<int>(_items.size());
            _items.push_back(&item);
        }
        void Forget(T& item) {
            item._moveListener.Detach();
            if (item._movedIndex >= 0) _items[static_cast<size_t>(item._movedIndex)] = nullptr;
            item._movedIndex = -1;
        }
        /// Takes every listed item off the list, each ready to hear its next write, and gives it
        /// to serve. By index: serving may not add to the list, but nothing relies on that.
        template <class Serve>
        void Drain(Serve&& serve) {
            for (size_t i = 0; i < _items.size(); ++i) {
                T* item = _items[i];
                if (!item) continue;
                item->_movedIndex = -1;
                item->_moveListener.ExpectNextWrite();
                _items[i] = nullptr;
                serve(*item);
            }
            _items.clear();
        }
        void Clear() {
            Drain([](T&) {});
        }

    private:
        std::vector<T*> _items;
    };
    MovedList<Collider> _movedColliders;
    MovedList<Rigidbody> _movedBodies;
    std::vector<std::pair<int, Rigidbody*>> _writeBack;  // kept for its capacity
};

}  // namespace eng
