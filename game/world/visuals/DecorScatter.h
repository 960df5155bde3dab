// Scenery around a playfield: rocks, bushes, trees, posts... scattered in the
// band between the walkable ground and the edge of the world, built once into
// one vertex-coloured mesh on the object's MeshFilter, so the whole set costs a
// single draw call and no physics or navigation. The scatter is seeded: a world
// looks the same every time it is shown.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace game {

class DecorScatter : public eng::Component {
public:
    /// One procedural shape of a kind, in the kind's own frame (pivot on the ground).
    struct Part {
        eng::MeshDescription mesh;  ///< "mesh", "size", "center", "segments".
        eng::Color color = eng::Color::White();
        /// One normal per triangle: the faceted low-poly look (rocks, crowns of trees).
        bool flat = true;
        void Reflect(eng::Fields& f);
    };
    /// A kind of decor (a pine, a rock, a cactus) and how often it appears.
    struct Kind {
        std::vector<Part> parts;
        /// [Limit: >= 0]; 0: never placed.
        int weight = 1;
        /// Uniform scale range of one piece. [Limit: > 0]
        eng::Vector2 scale{0.8f, 1.2f};
        /// Half width of a piece at scale 1, kept clear of the playfield. [Limit: >= 0] [Units: m]
        float radius = 0.5f;
        void Reflect(eng::Fields& f);
    };

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

    /// Builds the scattered mesh; nullptr when no kind can be placed.
    std::shared_ptr<eng::Mesh> Build() const;

private:
    std::vector<Kind> _kinds;
    /// Pieces to place. [Limit: 0..2000]
    int _count = 40;
    int _seed = 1;
    /// Half extents (x, z) of the area kept clear: the playfield and its walls. [Units: m]
    eng::Vector2 _inner{8, 13};
    /// Half extents (x, z) of the area decor may cover. [Units: m]
    eng::Vector2 _outer{20, 30};
    /// Brightness spread between pieces of one kind, 0..1.
    float _tint = 0.12f;
};

}  // namespace game
