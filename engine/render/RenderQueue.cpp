/*
 * Gathers draw items and the dynamic triangles that some of them index. AddMesh and AddDynamic
 * both end in Push, which stamps the sort keys on the item. Quads and billboards append only
 * vertices and indices, so they are not drawn until AddDynamic covers their range. Sort moves
 * items alone, so index ranges stay valid.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

namespace eng {

void RenderQueue::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

void RenderQueue::Push(DrawItem item, Material& material, float depth, int sortingOrder) {
    // Material and mesh are kept as plain pointers, so both must outlive the drawing of the queue.
    // The sort keys are copied, so a later change of the material's queue does not move the item.
    item.material = &material;
    item.depth = depth;
    item.queue = material.RenderQueue();
    item.sortingOrder = sortingOrder;
    item.sequence = static_cast<uint32_t>(_items.size());
    _items.push_back(item);
}

void RenderQueue::AddMesh(Material& material, const Mesh& mesh, int subMesh, const Matrix4x4& model,
                          float depth, int sortingOrder) {
    DrawItem item;
    item.mesh = &mesh;
    item.subMesh = subMesh;
    item.model = model;
    Push(item, material, depth, sortingOrder);
}

uint32_t RenderQueue::AddVertex(const RenderVertex& v) {
    _vertices.push_back(v);
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void RenderQueue::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    _indices.insert(_indices.end(), {a, b, c});
}

void RenderQueue::AddBillboard(const RenderView& view, Vector3 center, Vector2 halfSize, float angle,
                               const Color& color) {
    const float c = std::cos(angle), s = std::sin(angle);
    // At angle 0 these are the camera's own axes; after a quarter turn right points along view.up
    // and up along -view.right.
    const Vector3 right = (view.right * c + view.up * s) * halfSize.x;
    const Vector3 up = (view.up * c - view.right * s) * halfSize.y;
    AddQuad(center - right - up, center + right - up, center + right + up, center - right + up, -view.forward,
            color);
}

void RenderQueue::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, const Color& color) {
    const uint32_t base = NextVertex();
    AddVertex({a, normal, {0, 0}, color});
    AddVertex({b, normal, {1, 0}, color});
    AddVertex({c, normal, {1, 1}, color});
    AddVertex({d, normal, {0, 1}, color});
    // Both triangles share the a-c diagonal and wind the same way: a quad at base 8 adds 8, 11, 10
    // and 8, 10, 9.
    AddTriangle(base, base + 3, base + 2);
    AddTriangle(base, base + 2, base + 1);
}

void RenderQueue::AddDynamic(Material& material, uint32_t firstIndex, float depth, int sortingOrder) {
    const uint32_t count = NextIndex() - firstIndex;
    if (count == 0) return;
    DrawItem item;
    item.firstIndex = firstIndex;
    item.indexCount = count;
    Push(item, material, depth, sortingOrder);
}

void RenderQueue::Sort() {
    // Sequence numbers differ between items, so ties are settled and the unstable std::sort still
    // gives one fixed order.
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Only queues from this threshold on look at sortingOrder and depth; below it both are
        // ignored.
        if (a.queue >= RenderQueues::kTransparentFrom) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth;  // far first
            return a.sequence < b.sequence;
        }
        // Grouped by material, then mesh, by their ids: where opaque surfaces meet at equal depth
        // the first drawn shows, and that must be the same on every run.
        const uint64_t materialA = a.material ? a.material->Id() : 0,
                       materialB = b.material ? b.material->Id() : 0;
        if (materialA != materialB) return materialA < materialB;
        const uint64_t meshA = a.mesh ? a.mesh->Id() : 0, meshB = b.mesh ? b.mesh->Id() : 0;
        if (meshA != meshB) return meshA < meshB;
        return a.sequence < b.sequence;
    });
}

}  // namespace eng
