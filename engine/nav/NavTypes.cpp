/*
 * Enters the navigation components in the type registry under string names, followed by the
 * builder and agent methods that can be called by name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSourceTag.h"

namespace eng {

// The strings are separate from the C++ identifiers, so renaming a class or method in code leaves
// its registered name unchanged.
void RegisterNavTypes() {
    TypeRegistry::Component<NavMeshBuilder>("NavMeshBuilder");
    TypeRegistry::Component<NavMeshAgent>("NavMeshAgent");
    TypeRegistry::Component<NavMeshObstacle>("NavMeshObstacle");
    TypeRegistry::Component<NavMeshSourceTag>("NavMeshSourceTag");
    // Bindable from authored events (rebuild after a door bursts).
    TypeRegistry::Method<NavMeshBuilder>("RequestRebuild", &NavMeshBuilder::RequestRebuild);
    TypeRegistry::Method<NavMeshBuilder>("BuildNow", &NavMeshBuilder::BuildNow);
    TypeRegistry::Method<NavMeshAgent>("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace eng
