// One camera's list of draws for a frame, built on the CPU (so it can be
// inspected headless): static meshes with their model matrix, and dynamic
// world-space geometry (lines, trails, particles, sprites, blob shadows) in one
// shared vertex buffer. Sort() orders it the way the GPU draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Material;
class Mesh;

struct RenderVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color = Color::White();
};

/// What the camera sees, as renderers need it to face geometry towards it.
struct RenderView {
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 right = Vector3::Right();
    Vector3 up = Vector3::Up();
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    int cullingMask = ~0;  ///< Bit i set: objects on layer i are drawn.
    bool orthographic = false;

    /// Distance in front of the camera along its forward axis.
    float Depth(Vector3 world) const { return Vector3::Dot(world - position, forward); }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
};

struct DrawItem {
    Material* material = nullptr;
    const Mesh* mesh = nullptr;  ///< nullptr: a range of the queue's dynamic geometry.
    int subMesh = 0;
    Matrix4x4 model;          ///< Identity for dynamic geometry (already in world space).
    uint32_t firstIndex = 0;  ///< Dynamic geometry: first index of the range.
    uint32_t indexCount = 0;  ///< Dynamic geometry: index count of the range.
    float depth = 0;          ///< View depth of the item's centre (sorting of blended queues).
    int queue = 2000;         ///< The material's render queue.
    int sortingOrder = 0;     ///< Blended items: a higher order draws later, whatever the depth.
    uint32_t sequence = 0;    ///< Collection order (ties).
};

class RenderQueue {
public:
    void Clear();

    void AddMesh(Material& material, const Mesh& mesh, int subMesh, const Matrix4x4& model, float depth,
                 int sortingOrder);
    /// Index of the next dynamic vertex (add triangles relative to it).
    uint32_t NextVertex() const { return static_cast<uint32_t>(_vertices.size()); }
    uint32_t NextIndex() const { return static_cast<uint32_t>(_indices.size()); }
    uint32_t AddVertex(const RenderVertex& v);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// A camera-facing square of half size `halfSize` around center, rotated by `angle` radians.
    void AddBillboard(const RenderView& view, Vector3 center, Vector2 halfSize, float angle,
                      const Color& color);
    /// A rectangle a b c d (uvs 0,0 1,0 1,1 0,1) with one normal and colour.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, const Color& color);
    /// Draws the indices added since firstIndex with material; nothing when none were added.
    void AddDynamic(Material& material, uint32_t firstIndex, float depth, int sortingOrder);

    /// By queue; opaque queues grouped by material then mesh; blended queues by sortingOrder,
    /// then far to near, then in collection order.
    void Sort();

    const std::vector<DrawItem>& Items() const { return _items; }
    const std::vector<RenderVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    void Push(DrawItem item, Material& material, float depth, int sortingOrder);

    std::vector<DrawItem> _items;
    std::vector<RenderVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace eng
