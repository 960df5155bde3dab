#include "engine/physics/PhysicsSceneSync.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistry.h"
#include "engine/physics/PhysicsStructureBuilder.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using bullet::FromBt;

namespace {

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

}  // namespace

PhysicsSceneSync::PhysicsSceneSync(PhysicsRegistry& registry, PhysicsStructureBuilder& builder)
    : _registry(registry), _builder(builder) {}

void PhysicsSceneSync::Sync(bool applyMoves) {
    _builder.EnsureStructure();
    SyncBodies(applyMoves);
    SyncColliders();
    _builder.FinishStructure();
}

void PhysicsSceneSync::SyncBodies(bool applyMoves) {
    // Cleared first: a move applied here writes transforms, and whatever that carries along is
    // checked again at the next sync.
    _movedBodies.Clear();
    for (Rigidbody* body : _registry.bodies)
        SyncBody(*body, applyMoves);
}

void PhysicsSceneSync::SyncBody(Rigidbody& body, bool applyMoves) {
    if (!body._body || body._compoundDirty) return;
    if (_builder.SettingsChanged(body)) _builder.ApplyBodySettings(body, false);
    if (!PhysicsRegistry::SameMatrix(body.Transform().LocalToWorldMatrix(), body._syncedMatrix))
        TeleportBody(body);
    if (applyMoves && (body._hasMoveTarget || body._hasMoveRotation)) ApplyMove(body);
}

void PhysicsSceneSync::TeleportBody(Rigidbody& body) {
    const Transform& t = body.Transform();
    const Quaternion rotation = t.Rotation();
    const btTransform pose = bullet::ToBt(t.Position() + rotation * body._centerOfMass, rotation);
    btRigidBody& rb = *body._body;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);  // a teleport: no velocity from the jump
    rb.activate(true);
    if (body._inWorld) _registry.world->updateSingleAabb(&rb);
    body._syncedMatrix = t.LocalToWorldMatrix();
}

void PhysicsSceneSync::ApplyMove(Rigidbody& body) {
    Transform& t = body.Transform();
    const Vector3 position = body._hasMoveTarget ? body._movePosition : t.Position();
    const Quaternion rotation = body._hasMoveRotation ? body._moveRotation.Normalized() : t.Rotation();
    body._hasMoveTarget = body._hasMoveRotation = false;
    btRigidBody& rb = *body._body;
    const btTransform pose = bullet::ToBt(position + rotation * body._centerOfMass, rotation);
    rb.setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start, so the step derives
    // the velocity it pushes with; a dynamic one is simply placed.
    if (!body._isKinematic) rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    if (body._inWorld) _registry.world->updateSingleAabb(&rb);
    t.SetPositionAndRotation(position, rotation);
    body._syncedMatrix = t.LocalToWorldMatrix();
}

void PhysicsSceneSync::SyncColliders() {
    _movedColliders.Clear();
    for (size_t i = 0; i < _registry.colliders.size(); ++i)
        SyncCollider(*_registry.colliders[i]);
}

bool PhysicsSceneSync::SyncCollider(Collider& collider) {
    const Transform& t = collider.Transform();
    const int layer = collider.GameObject().Layer();
    if (collider._isTrigger != collider._builtTrigger || _builder.ShapeOutdated(collider)) {
        _builder.PlaceCollider(collider);
        return true;
    }
    if (collider._object) {
        if (layer != collider._syncedLayer) {
            collider._syncedLayer = layer;
            _builder.RefreshPairs(*collider._object);
        }
        if (!PhysicsRegistry::SameMatrix(t.LocalToWorldMatrix(), collider._syncedWorld) ||
            collider._center != collider._builtCenter) {
            _builder.PoseOwnObject(collider);
        }
    } else if (collider._inCompound) {
        Rigidbody& body = *collider._attached;
        if (layer != collider._syncedLayer) {
            collider._syncedLayer = layer;
            if (body._body && body._inWorld) _builder.RefreshPairs(*body._body);
        }
        if (collider._center != collider._builtCenter) {
            body._compoundDirty = true;
            return true;
        }
        if (&collider.GameObject() != &body.GameObject() && !body._compoundDirty) {
            // A collider on a descendant may move relative to its body (animation).
            const Matrix4x4 relative =
                body.Transform().LocalToWorldMatrix().Inverse() * t.LocalToWorldMatrix();
            if (!PhysicsRegistry::SameMatrix(relative, collider._syncedWorld))
                _builder.UpdateCompoundChild(body, collider, relative);
        }
    }
    return false;
}

// ---- What moved since the last sync ---------------------------------------------------------------

void PhysicsSceneSync::SyncMoved() {
    // Bodies first, as in the full sync: a collider of a body is placed relative to its new pose.
    _movedBodies.Drain([this](Rigidbody& body) { SyncBody(body, false); });
    bool structureChanged = false;
    _movedColliders.Drain([&](Collider& collider) { structureChanged |= SyncCollider(collider); });
    if (structureChanged) _builder.FinishStructure();
}

void PhysicsSceneSync::NoteMoved(Collider& collider) {
    _movedColliders.Note(collider);
}

void PhysicsSceneSync::NoteMoved(Rigidbody& body) {
    _movedBodies.Note(body);
}

void PhysicsSceneSync::Forget(Collider& collider) {
    _movedColliders.Forget(collider);
}

void PhysicsSceneSync::Forget(Rigidbody& body) {
    _movedBodies.Forget(body);
}

void PhysicsSceneSync::WriteBackBodies() {
    std::vector<std::pair<int, Rigidbody*>>& moved = _writeBack;
    moved.clear();
    for (Rigidbody* body : _registry.bodies) {
        if (!body->_body || !body->_inWorld || body->_isKinematic) continue;
        if (!body->_activeBeforeStep && !body->_body->isActive()) continue;
        moved.emplace_back(Depth(body->Transform()), body);
    }
    // Parents first, so writing a parent does not displace a child already written.
    // Ties keep the registry's order; std::sort needs no scratch buffer, unlike std::stable_sort.
    std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->_registryIndex < b.second->_registryIndex;
    });
    for (auto& [depth, body] : moved) {
        const btTransform& pose = body->_body->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation()).Normalized();
        const Vector3 position = FromBt(pose.getOrigin()) - rotation * body->_centerOfMass;
        Transform& t = body->Transform();
        // An awake body at rest is not written, so it does not read as moved.
        if (position == t.Position() && rotation == t.Rotation()) continue;
        t.SetPositionAndRotation(position, rotation);
    }
    // HasChanged stays set: a body carried by physics has moved like any other, and whoever
    // watches the flag (a navigation-mesh rebuild) must see it.
    for (auto& [depth, body] : moved)
        body->_syncedMatrix = body->Transform().LocalToWorldMatrix();
}

}  // namespace eng
