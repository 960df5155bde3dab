/*
 * Holds the settings that joints share and decides how much of the Bullet side a change discards.
 * Reconnect drops only the constraint; ResetFrames also marks the frames invalid, so the next
 * connection takes a new rest pose. Setters never build a constraint themselves, and IsConnected
 * brings the world's structure up to date before it looks for one.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Joint::Joint() = default;

Joint::~Joint() {
    if (_world) _world->ForgetJoint(*this);
}

void Joint::SetConnectedBody(eng::Rigidbody* body) {
    // Set before the early return: once a connected body is destroyed the reference may already
    // read null, and passing nullptr must still clear the flag.
    _hasConnectedBody = body != nullptr;
    if (_connectedBody.Get() == body) return;
    _connectedBody.Reset(body);
    ResetFrames();
}

void Joint::SetAnchor(const Vector3& anchor) {
    _anchor = anchor;
    ResetFrames();
}

void Joint::SetAxis(const Vector3& axis) {
    _axis = axis;
    ResetFrames();
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
    _connectedAnchor = anchor;
    // With auto-configuration left on, the given anchor would be replaced at connection.
    _autoConfigureConnectedAnchor = false;
    ResetFrames();
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    _autoConfigureConnectedAnchor = autoConfigure;
    ResetFrames();
}

void Joint::SetEnableCollision(bool enable) {
    if (_enableCollision == enable) return;
    _enableCollision = enable;
    Reconnect();
}

bool Joint::IsConnected() const {
    if (!_world) return false;
    _world->EnsureStructure();
    return _constraint != nullptr;
}

Vector3 Joint::SecondaryAxis() const {
    const Vector3 axis = _axis.Normalized();
    // Crossing nearly parallel vectors gives almost zero, so an axis such as (0, 1, 0) uses Right
    // instead of Up.
    return std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up())
                                    : Vector3::Cross(axis, Vector3::Right());
}

void Joint::Reconnect() {
    if (_world) _world->DestroyConstraint(*this);
}

void Joint::ResetFrames() {
    _framesValid = false;
    Reconnect();
}

void Joint::Reflect(Fields& f) {
    f("connectedBody", _connectedBody);
    f("anchor", _anchor);
    f("axis", _axis);
    f("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    f("connectedAnchor", _connectedAnchor);
    f("enableCollision", _enableCollision);
}

void Joint::OnEnable() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail("Joint on '" + GameObject().Name() + "'", "no engine is running", "it holds nothing");
        return;
    }
    // A body loaded through Reflect bypasses SetConnectedBody, so the flag is raised here. It is
    // not lowered for an empty reference, so a body lost while disabled stays lost.
    if (_connectedBody) _hasConnectedBody = true;  // authored
    engine->GetSystem<PhysicsWorld>().RegisterJoint(*this);
}

void Joint::OnDisable() {
    if (_world) _world->UnregisterJoint(*this);
}

}  // namespace eng
