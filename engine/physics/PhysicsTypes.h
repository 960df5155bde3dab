// Registers the physics component types by name ("Rigidbody", "BoxCollider", ...) so templates
// and scenes can create them. Call once at start-up; calling again does nothing new.
#pragma once

namespace eng {

void RegisterPhysicsTypes();

}  // namespace eng
