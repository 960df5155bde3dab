// Hit marks on a character: recolours the vertices of the character's meshes
// around each hit, and reports the painted share of all vertices to the owner
// as its paint percent. Each painted mesh is this object's own copy, so marks
// never leak into other characters built from the same shapes. A rig of rigid
// parts is painted part by part in one vertex count.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class MeshFilter;
class Mesh;
}  // namespace eng

namespace game {

class Actor;

class VertexPainter : public eng::Component {
public:
    /// Remembers the owner and tells it the current painted share.
    void Init(Actor* actor);
    /// Every vertex back to the base colour (the owner's percent is left alone).
    void Clear();
    /// One mark at the hit's horizontal position, at a random height of the body band.
    void Paint(const eng::Vector3& worldPos);
    /// One mark centred exactly at centre (what Paint does after choosing the height).
    void PaintAt(const eng::Vector3& centre);
    /// Painted vertices over all vertices; 0 without meshes or vertices. [Limit: 0..1]
    float GetPaintPercent() const;
    int VertexCount() const { return _vertexCount; }
    int PaintedCount() const { return _paintedCount; }

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    // An unmarked part draws the mesh its filter shares with every other clone (so the renderer can
    // draw all of them at once); the first mark gives the filter its own copy, and a clear hands
    // the shared one back.
    struct PaintedMesh {
        eng::Ref<eng::MeshFilter> filter;
        std::shared_ptr<eng::Mesh> shared;  ///< What the filter drew when collected.
        eng::Mesh* own = nullptr;           ///< The filter's own copy while marked.
        bool sharedIsBase = false;          ///< The shared mesh is all the base colour.
        std::vector<eng::Color> colors;
        const eng::Mesh& Read() const { return own ? *own : *shared; }
    };
    void Collect();
    void ApplyColors(PaintedMesh& painted);
    void ReturnShared(PaintedMesh& painted);

    // Authored
    std::vector<eng::Ref<eng::MeshFilter>> _meshFilters;  ///< Painted parts; empty: every part below.
    eng::Color _baseColor = eng::Color::White();
    eng::Color _paintColor = eng::Color::Red();
    float _visualHeight = 1.5f;  ///< Height of the band above the owner's pivot marks land in. [Units: m]
    float _radius = 0.5f;        ///< World radius of one mark. [Units: m] [Limit: >= 0]
    eng::Vector2 _randomizeHeightRange{-1, 1};

    // Run time
    std::vector<PaintedMesh> _meshes;
    eng::Ref<Actor> _actor;
    int _vertexCount = 0;
    int _paintedCount = 0;
    bool _collected = false;
};

}  // namespace game
