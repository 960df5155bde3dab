/*
 * Binds the concrete rigidbody, collider and joint classes to name strings in the shared
 * TypeRegistry, through one function that keeps no state of its own. The strings are written out
 * apart from the class names, so renaming a class in C++ does not change them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void RegisterPhysicsTypes() {
    TypeRegistry::Component<Rigidbody>("Rigidbody");
    TypeRegistry::Component<BoxCollider>("BoxCollider");
    TypeRegistry::Component<SphereCollider>("SphereCollider");
    TypeRegistry::Component<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Component<MeshCollider>("MeshCollider");
    TypeRegistry::Component<HingeJoint>("HingeJoint");
    TypeRegistry::Component<FixedJoint>("FixedJoint");
    TypeRegistry::Component<CharacterJoint>("CharacterJoint");
}

}  // namespace eng
