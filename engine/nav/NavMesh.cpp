/*
 * Forwards each query to the mesh Current() finds at that moment, or fills in a failure result
 * without one.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSystem.h"

namespace eng {

NavMeshData* NavMesh::Current() {
    NavMeshSystem* system = NavMeshSystem::Find();
    // Null means either no system or a system without a mesh.
    return system ? system->CurrentMesh() : nullptr;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (NavMeshData* mesh = Current()) return mesh->SamplePosition(source, maxDistance, areaMask, hit);
    hit = NavMeshHit{};
    hit.position = source;
    return false;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) {
    if (NavMeshData* mesh = Current()) return mesh->Raycast(from, to, areaMask, hit);
    hit = NavMeshHit{};
    // A caller that moves to hit.position stays where it was.
    hit.position = from;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    if (NavMeshData* mesh = Current()) return mesh->CalculatePath(from, to, areaMask, path);
    // A reused path must not keep an earlier route's corners.
    path.ClearCorners();
    return false;
}

}  // namespace eng
