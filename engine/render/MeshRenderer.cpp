/*
 * Queues one draw per submesh or per material, whichever count is larger, all sorted by the depth
 * of the mesh's centre.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace eng {

void MeshRenderer::Collect(const RenderView& view, RenderQueue& queue) {
    auto* filter = GameObject().GetComponent<MeshFilter>();
    if (!filter) return;
    const std::shared_ptr<Mesh> mesh = filter->SharedMesh();
    if (!mesh || mesh->Indices().empty()) return;
    const Matrix4x4& model = Transform().LocalToWorldMatrix();
    const float depth = view.Depth(model.MultiplyPoint3x4(mesh->LocalBounds().center));
    const int subMeshes = static_cast<int>(mesh->SubMeshes().size());
    const int materials = MaterialCount();
    // With 3 submeshes and 2 materials the draws pair submesh 0 with material 0, 1 with 1 and 2
    // with 1; spare materials draw the last submesh again.
    for (int i = 0; i < std::max(subMeshes, materials); ++i) {
        eng::Material* material = SharedMaterialAt(std::min(i, materials - 1));
        queue.AddMesh(*material, *mesh, std::min(i, subMeshes - 1), model, depth, SortingOrder());
    }
}

}  // namespace eng
