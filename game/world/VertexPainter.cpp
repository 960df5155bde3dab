/*
 * Marks hits by recolouring the mesh vertices near a point and tells the actor what share of them
 * is painted. Collect() gathers the parts once and is called by each method that may need them
 * first, so Init(), Clear() or PaintAt() can come before OnCreate(). Each part's colour array is
 * the record from which its mesh is coloured. A part stays on the shared mesh while that shows the
 * right colours and moves to its own copy when it does not.
 */
#include "game/world/VertexPainter.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/Actor.h"

namespace game {

void VertexPainter::OnCreate() {
    Collect();
}

void VertexPainter::Collect() {
    if (_collected) return;
    _collected = true;
    std::vector<eng::MeshFilter*> filters;
    for (const eng::Ref<eng::MeshFilter>& ref : _meshFilters) {
        if (ref) filters.push_back(ref.Get());
    }
    // The search of the children applies only when no filter was authored; a list whose references
    // are all empty yields no parts.
    if (_meshFilters.empty()) filters = GameObject().GetComponentsInChildren<eng::MeshFilter>(true);
    for (eng::MeshFilter* filter : filters) {
        std::shared_ptr<eng::Mesh> mesh = filter->SharedMesh();
        if (!mesh || mesh->VertexCount() == 0) continue;
        // Marks show only where the material reads vertex colours; templates author it, this is
        // the fallback for one that does not (a per-renderer material copy).
        if (auto* renderer = filter->GameObject().GetComponent<eng::MeshRenderer>()) {
            if (!renderer->SharedMaterial()->VertexColors()) renderer->Material()->SetVertexColors(true);
        }
        PaintedMesh painted{eng::Ref<eng::MeshFilter>(filter), mesh, nullptr, false,
                            std::vector<eng::Color>(static_cast<size_t>(mesh->VertexCount()), _baseColor)};
        _vertexCount += mesh->VertexCount();
        _meshes.push_back(std::move(painted));
    }
    // The shared mesh shows the base colour as it is only when it is all that colour already
    // (no colours read as white); otherwise the part is coloured on its own copy from the start.
    for (PaintedMesh& painted : _meshes) {
        const std::vector<eng::Color>& colors = painted.shared->Colors();
        painted.sharedIsBase = colors.empty()
                                   ? _baseColor == eng::Color::White()
                                   : std::all_of(colors.begin(), colors.end(),
                                                 [&](const eng::Color& c) { return c == _baseColor; });
        if (!painted.sharedIsBase) ApplyColors(painted);
    }
}

// Writes the whole array each time. The copy is taken on the first call and reused afterwards, so
// parts that are never recoloured need no mesh of their own.
void VertexPainter::ApplyColors(PaintedMesh& painted) {
    eng::MeshFilter* filter = painted.filter.Get();
    if (!filter) return;
    if (!painted.own) painted.own = filter->Mesh();  // this object's own copy from now on
    painted.own->SetColors(painted.colors);
}

void VertexPainter::ReturnShared(PaintedMesh& painted) {
    if (!painted.own) return;
    if (eng::MeshFilter* filter = painted.filter.Get()) filter->SetSharedMesh(painted.shared);
    // Forgetting the copy makes the next ApplyColors() ask the filter for one again.
    painted.own = nullptr;
}

void VertexPainter::Init(Actor* actor) {
    Collect();
    // With a null actor, painting still works and is counted, but the percent is reported to
    // nobody.
    _actor.Reset(actor);
    if (actor) actor->SetPaintPercent(GetPaintPercent());
}

void VertexPainter::Clear() {
    Collect();
    for (PaintedMesh& painted : _meshes) {
        // The array is reset first, because ApplyColors() below writes from it.
        std::fill(painted.colors.begin(), painted.colors.end(), _baseColor);
        if (painted.sharedIsBase) {
            ReturnShared(painted);
        } else {
            ApplyColors(painted);
        }
    }
    _paintedCount = 0;
}

void VertexPainter::Paint(const eng::Vector3& worldPos) {
    const Actor* actor = _actor.Get();
    const float base = actor ? actor->Transform().Position().y : Transform().Position().y;
    // The hit's own height is discarded for a random one along the body. With base 1,
    // _visualHeight 2 and a draw of 0.25, the mark is centred at 1.5.
    const float y = eng::Mathf::Lerp(base, base + _visualHeight, eng::Random::Range(0.0f, 1.0f));
    PaintAt(eng::Vector3(worldPos.x, y, worldPos.z));
}

void VertexPainter::PaintAt(const eng::Vector3& centre) {
    Collect();
    const float radiusSq = _radius * _radius;
    for (PaintedMesh& painted : _meshes) {
        const eng::MeshFilter* filter = painted.filter.Get();
        if (!filter) continue;
        const eng::Transform& t = filter->Transform();
        const std::vector<eng::Vector3>& positions = painted.Read().Positions();
        bool changed = false;
        for (size_t i = 0; i < positions.size() && i < painted.colors.size(); ++i) {
            // Compared in world space, so a scaled part does not change the size of the mark.
            // Squares avoid a root: with _radius 0.5, a vertex 0.4 away gives 0.16 against 0.25
            // and is painted.
            if ((t.TransformPoint(positions[i]) - centre).SqrMagnitude() > radiusSq) continue;
            if (painted.colors[i] == _paintColor) continue;
            // A vertex is counted only on leaving the base colour, so overlapping hits never count
            // it twice and the share cannot pass 1.
            if (painted.colors[i] == _baseColor) ++_paintedCount;
            painted.colors[i] = _paintColor;
            changed = true;
        }
        // Done after the vertex loop, so each part is updated at most once per hit and positions
        // is no longer in use when the mesh may be swapped.
        if (changed) ApplyColors(painted);
    }
    if (Actor* actor = _actor.Get()) actor->SetPaintPercent(GetPaintPercent());
}

float VertexPainter::GetPaintPercent() const {
    // Without vertices the share is 0 instead of a division by zero; otherwise 50 painted of 200
    // gives 0.25.
    if (_vertexCount <= 0) return 0;
    return static_cast<float>(_paintedCount) / static_cast<float>(_vertexCount);
}

void VertexPainter::Reflect(eng::Fields& f) {
    f("_meshFilters", _meshFilters);
    f("_baseColor", _baseColor);
    f("_paintColor", _paintColor);
    f("_visualHeight", _visualHeight);
    f("_radius", _radius);
    f("_randomizeHeightRange", _randomizeHeightRange);
}

}  // namespace game
