// Internal to engine/physics: after each step, finds trigger overlaps and solid pairs that just
// met, and calls OnTriggerEnter / OnTriggerExit / OnCollisionEnter on the components that hear
// them. In a step the trigger exits come first, then the enters, then the collision enters, each
// in a fixed order (the older collider's side first). It keeps the pairs that are in contact, so
// a collider that leaves early can be sent its exits at once. A step where no pair begins or ends
// allocates nothing: the lists it compares keep their capacity from step to step.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

class btManifoldPoint;

namespace eng {

class Collider;
class Component;
class Rigidbody;
struct PhysicsRegistry;

class PhysicsContactDispatcher {
public:
    using PairKey = std::pair<int64_t, int64_t>;  ///< Instance ids, smaller first.
    struct TriggerPair {
        Ref<Collider> a, b;           ///< a has the smaller id
        Ref<Rigidbody> bodyA, bodyB;  ///< the bodies at the enter; their objects hear the exit too
        bool enteredA = false, enteredB = false;
    };

    explicit PhysicsContactDispatcher(PhysicsRegistry& registry);

    /// Compares the overlaps and contacts after a step with the last ones and sends the callbacks.
    void Deliver();
    /// Ends every pair of the collider without a callback and hands back its trigger pairs.
    std::vector<TriggerPair> TakePairsOf(const Collider& collider);
    /// Sends the exits of a pair to the sides that got the enter and are still listening.
    void SendTriggerExit(TriggerPair& pair);
    /// Forgets every pair without a callback (the scene is unloading).
    void Clear();

private:
    struct Touch {  // a solid pair that just met, with its contact points as seen from a
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<ContactPoint> pointsOnA;
        Vector3 impulseOnA;
    };
    struct PendingCollision {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Collision forA, forB;  // what each side is told
    };
    struct Overlap {  // a trigger pair overlapping after this step
        PairKey key;
        Collider* a = nullptr;  // the smaller id
        Collider* b = nullptr;
    };

    static PairKey KeyOf(const Collider& a, const Collider& b);
    static bool Receives(const Component& component);
    static void CollectTargets(const Collider& collider, const Rigidbody* body, std::vector<Component*>& out);
    /// Fills _overlaps, sorted by key, each pair once.
    void FindTriggerOverlaps();
    std::vector<PendingCollision> FindNewContacts();
    void AddContact(const PairKey& key, Collider& c0, Collider& c1, const btManifoldPoint& point);
    std::vector<PendingCollision> TakeNewContacts();
    void SendTriggerEnter(const PairKey& key, bool firstSide);
    void SendCollisionEnter(PendingCollision& collision);

    PhysicsRegistry& _registry;
    std::map<PairKey, TriggerPair> _triggerPairs;
    std::vector<PairKey> _touching;  // solid pairs in contact after the last step, sorted
    std::map<PairKey, Touch> _newTouches;
    // Scratch of Deliver, kept for its capacity.
    std::vector<Overlap> _overlaps;
    std::vector<TriggerPair> _exited;
    std::vector<PairKey> _entered;
    std::vector<PairKey> _touchingNow;
    std::vector<PairKey> _fresh;
};

}  // namespace eng
