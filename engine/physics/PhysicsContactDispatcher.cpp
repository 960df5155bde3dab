/*
 * Turns the state Bullet leaves after a step into enter and exit callbacks. Deliver first gathers
 * everything: trigger overlaps are compared with the stored trigger pairs, and solid contacts with
 * the sorted list of the last step. Only then does it call game code, which may destroy colliders
 * or end pairs, so the sending methods hold Refs and check them again before each call. Both kinds
 * of pair share one key, the two instance ids in ascending order, which also decides which
 * collider is side a.
 */
#include "engine/physics/PhysicsContactDispatcher.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::BodyOf;
using bullet::ColliderOf;
using bullet::FromBt;

namespace {

// A solid contact counts while the surfaces are closer than this (m); Bullet keeps points a
// little apart in its manifolds.
constexpr float kContactSlop = 0.01f;

// Overlap of two objects: any contact point at or below zero distance.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // The flag is only ever set, so a later point with a positive distance can't undo an
        // overlap already found.
        if (point.getDistance() <= 0) overlapping = true;
        return 0;
    }
};

}  // namespace

PhysicsContactDispatcher::PhysicsContactDispatcher(PhysicsRegistry& registry) : _registry(registry) {}

// Pairs still in contact at the next Deliver count as new after this and get their enters again.
void PhysicsContactDispatcher::Clear() {
    _triggerPairs.clear();
    _touching.clear();
}

// Ordering the ids makes the key independent of argument order: colliders 7 and 3 give {3, 7}
// either way round.
PhysicsContactDispatcher::PairKey PhysicsContactDispatcher::KeyOf(const Collider& a, const Collider& b) {
    const int64_t x = a.InstanceId(), y = b.InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Asked right before each callback rather than when targets are collected, because an earlier
// callback may have disabled or destroyed the component.
bool PhysicsContactDispatcher::Receives(const Component& component) {
    return !component.IsDestroyed() && component.IsActiveAndEnabled() &&
           component.GameObject().ActiveInHierarchy();
}

// Takes a snapshot of the listeners, so callbacks that add or remove components don't disturb the
// caller's loop. The pointers are raw and must stay allocated until that loop ends, since Receives
// reads the destroyed flag through them.
void PhysicsContactDispatcher::CollectTargets(const Collider& collider, const Rigidbody* body,
                                              std::vector<Component*>& out) {
    out.clear();
    auto add = [&](const GameObject& object) {
        for (const auto& component : object.Components()) {
            if (!component->IsDestroyed()) out.push_back(component.get());
        }
    };
    add(collider.GameObject());
    // When the body sits on the collider's own object, adding it again would make every component
    // there hear the event twice.
    if (body && !body->IsDestroyed() && &body->GameObject() != &collider.GameObject())
        add(body->GameObject());
}

std::vector<PhysicsContactDispatcher::TriggerPair> PhysicsContactDispatcher::TakePairsOf(
    const Collider& collider) {
    const int64_t id = collider.InstanceId();
    std::vector<TriggerPair> taken;
    for (auto it = _triggerPairs.begin(); it != _triggerPairs.end();) {
        if (it->first.first == id || it->first.second == id) {
            taken.push_back(std::move(it->second));
            it = _triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Erasing keeps the remaining keys in order, which the set difference in FindNewContacts
    // relies on. The solid pairs are dropped without being returned, as there is no collision exit
    // to send.
    std::erase_if(_touching, [id](const PairKey& key) { return key.first == id || key.second == id; });
    return taken;
}

void PhysicsContactDispatcher::FindTriggerOverlaps() {
    _overlaps.clear();
    btCollisionObject scratch;  // stands in for one collider of a compound body
    auto overlap = [&](btCollisionObject* a, btCollisionObject* b) {
        OverlapTest test;
        _registry.world->contactPairTest(a, b, test);
        return test.overlapping;
    };
    auto add = [&](Collider* a, Collider* b) {
        // The swap keeps a as the collider with the smaller id, matching the key; Deliver copies a
        // and b straight into the stored pair.
        if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
        _overlaps.push_back({KeyOf(*a, *b), a, b});
    };
    // The broadphase pairs objects by their bounding boxes, so each pair is only a candidate until
    // the contact test confirms it.
    btBroadphasePairArray& pairs = _registry.world->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        Collider* c0 = ColliderOf(o0);
        Collider* c1 = ColliderOf(o1);
        const bool trigger0 = c0 && c0->_builtTrigger;
        const bool trigger1 = c1 && c1->_builtTrigger;
        if (!trigger0 && !trigger1) continue;
        if (c0 && c1) {
            if (overlap(o0, o1)) add(c0, c1);
            continue;
        }
        // A trigger against a body: each of the body's colliders is its own candidate.
        Collider* trigger = trigger0 ? c0 : c1;
        btCollisionObject* triggerObject = trigger0 ? o0 : o1;
        Rigidbody* body = BodyOf(trigger0 ? o1 : o0);
        // No collider on the other object means it has to be a body with built colliders; anything
        // else can't name a partner for the trigger.
        if (!body || !body->_body || body->_children.empty()) continue;
        btRigidBody& rb = *body->_body;
        if (rb.getCollisionShape() != body->_compound.get()) {  // a lone collider used directly
            Collider* child = body->_children.front();
            // The broadphase pair stands for the whole body, so the layer test is repeated with
            // the child's own layer.
            if (_registry.LayersCollide(trigger->_syncedLayer, child->_syncedLayer) &&
                overlap(triggerObject, &rb)) {
                add(trigger, child);
            }
            continue;
        }
        const btTransform& pose = rb.getWorldTransform();
        // Child shape k is taken to belong to _children[k]; the smaller count keeps the index
        // inside both lists.
        const int count =
            std::min(body->_compound->getNumChildShapes(), static_cast<int>(body->_children.size()));
        for (int k = 0; k < count; ++k) {
            Collider* child = body->_children[k];
            if (!_registry.LayersCollide(trigger->_syncedLayer, child->_syncedLayer)) continue;
            scratch.setCollisionShape(body->_compound->getChildShape(k));
            // Child transforms are relative to the body, so the body's pose is applied first to
            // place the shape in the world.
            scratch.setWorldTransform(pose * body->_compound->getChildTransform(k));
            if (overlap(triggerObject, &scratch)) add(trigger, child);
        }
    }
    // Sorted for the lookups of Deliver; a pair counts once however the broadphase lists it.
    auto byKey = [](const Overlap& x, const Overlap& y) { return x.key < y.key; };
    std::sort(_overlaps.begin(), _overlaps.end(), byKey);
    _overlaps.erase(std::unique(_overlaps.begin(), _overlaps.end(),
                                [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                    _overlaps.end());
}

// Pass 0 lists the pairs in contact and subtracts those of the last step; pass 1 gathers points
// for the remainder. With P and Q touching before and Q and R now, only R is fresh. When nothing
// is fresh, the second pass is skipped.
std::vector<PhysicsContactDispatcher::PendingCollision> PhysicsContactDispatcher::FindNewContacts() {
    // First the pairs in contact (cheap), then the details only for pairs that just met.
    const int manifolds = _registry.world->getDispatcher()->getNumManifolds();
    std::vector<PairKey>& touching = _touchingNow;
    std::vector<PairKey>& fresh = _fresh;
    touching.clear();
    fresh.clear();
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && fresh.empty()) break;
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold =
                _registry.world->getDispatcher()->getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                // Points 0.004 m apart still count as touching, while points 0.02 m apart don't.
                if (point.getDistance() > kContactSlop) continue;
                // The colliders are resolved per point, not per manifold, because one manifold of
                // a compound body can hold points of several of its colliders.
                Collider* c0 = PhysicsRegistry::ResolveChild(manifold->getBody0(), point.m_index0);
                Collider* c1 = PhysicsRegistry::ResolveChild(manifold->getBody1(), point.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                const PairKey key = KeyOf(*c0, *c1);
                if (pass == 0) {
                    touching.push_back(key);
                } else if (std::binary_search(fresh.begin(), fresh.end(), key)) {
                    AddContact(key, *c0, *c1, point);
                }
            }
        }
        if (pass == 0) {
            std::sort(touching.begin(), touching.end());
            touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
            std::set_difference(touching.begin(), touching.end(), _touching.begin(), _touching.end(),
                                std::back_inserter(fresh));
        }
    }
    // This step's pairs become the reference for the next one, and the old list's storage is
    // reused as scratch.
    _touching.swap(touching);
    return TakeNewContacts();
}

void PhysicsContactDispatcher::AddContact(const PairKey& key, Collider& c0, Collider& c1,
                                          const btManifoldPoint& point) {
    const bool swapped = c0.InstanceId() > c1.InstanceId();
    Touch& touch = _newTouches[key];
    touch.a = swapped ? &c1 : &c0;
    touch.b = swapped ? &c0 : &c1;
    // Bullet's normal points from body 1 toward body 0.
    const Vector3 normal = FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
    ContactPoint contact;
    // Bullet gives one position on each surface; the midpoint is reported as the contact.
    contact.point = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
    contact.normal = normal;
    contact.separation = point.getDistance();
    contact.thisCollider = touch.a;
    contact.otherCollider = touch.b;
    touch.pointsOnA.push_back(contact);
    // Sums over the pair's points: with normal (0, 1, 0) and impulses 2 and 3 the total is (0, 5,
    // 0).
    touch.impulseOnA += normal * point.getAppliedImpulse();
}

std::vector<PhysicsContactDispatcher::PendingCollision> PhysicsContactDispatcher::TakeNewContacts() {
    // Velocity of a body at a point is v + ω × r, with r measured from the centre of mass. For v =
    // (1, 0, 0), ω = (0, 0, 2) and r = (0, 1, 0) it is (-1, 0, 0). The _preStep values are used
    // because the solver has already changed the live velocities. Colliders without a body count
    // as still.
    auto pointVelocity = [](const Collider& collider, const Vector3& at) {
        const Rigidbody* body = collider._attached;
        if (!body || !body->_body) return Vector3::Zero();
        const Vector3 com = FromBt(body->_body->getCenterOfMassPosition());
        return body->_preStepVelocity + Vector3::Cross(body->_preStepAngularVelocity, at - com);
    };
    auto describe = [](Collision& c, Collider& other) {
        c.collider = &other;
        // The transform is the body's when the collider is part of one, but gameObject remains the
        // collider's own object.
        c.rigidbody = other._inCompound ? other._attached : nullptr;
        c.transform = c.rigidbody ? &c.rigidbody->Transform() : &other.Transform();
        c.gameObject = &other.GameObject();
    };

    std::vector<PendingCollision> fresh;
    for (auto& [key, touch] : _newTouches) {
        PendingCollision pending;
        pending.a.Reset(touch.a);
        pending.b.Reset(touch.b);
        pending.bodyA.Reset(touch.a->_inCompound ? touch.a->_attached : nullptr);
        pending.bodyB.Reset(touch.b->_inCompound ? touch.b->_attached : nullptr);
        // The first point stands for the whole pair. It exists because AddContact creates a touch
        // and adds a point in the same call.
        const Vector3 at = touch.pointsOnA.front().point;
        // Motion of b as seen from a: if b falls at (0, -3, 0) onto a resting a, forA gets (0, -3,
        // 0) and forB gets (0, 3, 0).
        const Vector3 relative = pointVelocity(*touch.b, at) - pointVelocity(*touch.a, at);
        describe(pending.forA, *touch.b);
        describe(pending.forB, *touch.a);
        pending.forA.contacts = touch.pointsOnA;
        // The contact is taken by value, so mirroring it for side b leaves side a's points as they
        // were.
        for (ContactPoint contact : touch.pointsOnA) {
            std::swap(contact.thisCollider, contact.otherCollider);
            contact.normal = -contact.normal;
            pending.forB.contacts.push_back(contact);
        }
        pending.forA.relativeVelocity = relative;
        pending.forB.relativeVelocity = -relative;
        pending.forA.impulse = touch.impulseOnA;
        pending.forB.impulse = -touch.impulseOnA;
        fresh.push_back(std::move(pending));
    }
    _newTouches.clear();
    return fresh;
}

void PhysicsContactDispatcher::Deliver() {
    FindTriggerOverlaps();
    auto overlapping = [this](const PairKey& key) {
        // The probe carries a key and null colliders, which is enough because the comparison reads
        // only the key.
        return std::binary_search(_overlaps.begin(), _overlaps.end(), Overlap{key},
                                  [](const Overlap& x, const Overlap& y) { return x.key < y.key; });
    };
    _exited.clear();
    for (auto it = _triggerPairs.begin(); it != _triggerPairs.end();) {
        if (!overlapping(it->first)) {
            _exited.push_back(std::move(it->second));
            it = _triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    _entered.clear();
    for (const Overlap& overlap : _overlaps) {
        // A pair that goes on overlapping keeps its stored entry, and with it the flags saying
        // which sides got the enter.
        if (_triggerPairs.count(overlap.key)) continue;
        TriggerPair pair;
        pair.a.Reset(overlap.a);
        pair.b.Reset(overlap.b);
        pair.bodyA.Reset(overlap.a->_attached);
        pair.bodyB.Reset(overlap.b->_attached);
        // Stored before any callback runs, so a collider that leaves during the callbacks finds
        // the pair through TakePairsOf. Both entered flags are still false here.
        _triggerPairs.emplace(overlap.key, std::move(pair));
        _entered.push_back(overlap.key);
    }
    // Contacts are read before any game code runs, while the manifolds and collider pointers still
    // match the step.
    std::vector<PendingCollision> collisions = FindNewContacts();

    // From here on game code runs and may change anything, including the pair tables (but not
    // these two lists: nothing steps physics from inside a callback).
    for (TriggerPair& pair : _exited)
        SendTriggerExit(pair);
    for (const PairKey& key : _entered) {
        SendTriggerEnter(key, true);
        SendTriggerEnter(key, false);
    }
    for (PendingCollision& collision : collisions)
        SendCollisionEnter(collision);
    _exited.clear();  // no Ref kept past the step
}

void PhysicsContactDispatcher::SendTriggerEnter(const PairKey& key, bool firstSide) {
    // Looked up by key for each side, since callbacks sent earlier may have erased the entry.
    auto it = _triggerPairs.find(key);
    if (it == _triggerPairs.end()) return;
    TriggerPair& pair = it->second;
    Collider* self = (firstSide ? pair.a : pair.b).Get();
    // A copy, because the reference to the pair dangles once a callback erases it from the map.
    const Ref<Collider> other = firstSide ? pair.b : pair.a;
    // The side is marked as entered before its callbacks start, so if one of them ends the pair,
    // this side is still sent the exit.
    if (!self || !other) return;
    (firstSide ? pair.enteredA : pair.enteredB) = true;
    std::vector<Component*> targets;
    CollectTargets(*self, (firstSide ? pair.bodyA : pair.bodyB).Get(), targets);
    for (Component* target : targets) {
        // A callback may have ended the pair (its exits are then already out) or killed the other.
        if (!other || _triggerPairs.count(key) == 0) return;
        if (Receives(*target)) target->OnTriggerEnter(*other);
    }
}

void PhysicsContactDispatcher::SendTriggerExit(TriggerPair& pair) {
    // Everything needed is copied out of the pair before the first callback, so the loops don't
    // depend on the pair's storage.
    const Ref<Collider> a = pair.a, b = pair.b;
    std::vector<Component*> targets;
    auto side = [&](const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other) {
        if (!self || !other) return;
        CollectTargets(*self, body.Get(), targets);
        for (Component* target : targets) {
            if (!other) return;
            if (Receives(*target)) target->OnTriggerExit(*other);
        }
    };
    const Ref<Rigidbody> bodyA = pair.bodyA, bodyB = pair.bodyB;
    // A side that never got the enter gets no exit. If a's enter callback ends the pair, enteredA
    // is true and enteredB false, so only a's side is told.
    const bool enteredA = pair.enteredA, enteredB = pair.enteredB;
    if (enteredA) side(a, bodyA, b);
    if (enteredB) side(b, bodyB, a);
}

void PhysicsContactDispatcher::SendCollisionEnter(PendingCollision& collision) {
    std::vector<Component*> targets;
    auto side = [&](const Ref<Collider>& self, const Ref<Rigidbody>& body, const Collision& payload) {
        if (!collision.a || !collision.b || !self) return;
        CollectTargets(*self, body.Get(), targets);
        for (Component* target : targets) {
            // The payload holds plain pointers to the other collider, so delivery stops once
            // either collider is gone.
            if (!collision.a || !collision.b) return;
            if (Receives(*target)) target->OnCollisionEnter(payload);
        }
    };
    side(collision.a, collision.bodyA, collision.forA);
    side(collision.b, collision.bodyB, collision.forB);
}

}  // namespace eng
