/*
 * Builds one mesh out of many randomly placed copies of small shapes. OnCreate hands the result of
 * Build to the MeshFilter, even when it is null. Build makes the shapes of each kind once, then
 * draws for each piece a kind by weight, a scale and a position outside the inner rectangle, and
 * Append bakes the transformed, tinted shapes into shared buffers. The choices come from one local
 * generator, so the order of the draws is part of the result: one draw more or fewer changes the
 * pieces after it.
 */
#include "game/world/visuals/DecorScatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"

namespace game {
namespace {

constexpr int kMaxCount = 2000;
constexpr int kTriesPerPiece = 30;

// A small generator of its own: drawing from the engine's shared one would shift every random
// choice of the level that follows.
class Scatter {
public:
    // Seed 0 starts from 1013904223 instead of 0, a state the shifts and xors in Value() could
    // never leave.
    explicit Scatter(uint32_t seed) : _state(seed * 2654435761u + 1013904223u) {}
    float Value() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The low 24 bits fit a float exactly, and the result covers 0 to 1 with both ends
        // included.
        return static_cast<float>(_state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    uint32_t _state;
};

struct MeshBuffers {
    std::vector<eng::Vector3> positions, normals;
    std::vector<eng::Color> colors;
    std::vector<uint32_t> indices;
};

void Append(MeshBuffers& out, const eng::Mesh& mesh, const eng::Matrix4x4& place, const eng::Color& color,
            bool flat) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    // Flat shading needs a normal per triangle, so no vertex is shared: a shape of 12 triangles
    // adds 36 vertices, whatever its own vertex count.
    if (flat) {
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const eng::Vector3 a = place.MultiplyPoint(p[idx[t]]), b = place.MultiplyPoint(p[idx[t + 1]]),
                               c = place.MultiplyPoint(p[idx[t + 2]]);
            // The face normal, turned to the side the shape's own normals face.
            eng::Vector3 normal = eng::Vector3::Cross(b - a, c - a).Normalized();
            // Only the sign of the dot product with this sum matters, so it is not normalized.
            const eng::Vector3 smooth = place.MultiplyVector(n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]);
            if (eng::Vector3::Dot(normal, smooth) < 0) normal = -normal;
            for (const eng::Vector3& v : {a, b, c}) {
                out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
                out.positions.push_back(v);
                out.normals.push_back(normal);
                out.colors.push_back(color);
            }
        }
        return;
    }
    // Taken before the vertices are added, because the shape's indices count from 0: with 100
    // vertices already in the buffers, its index 3 becomes 103.
    const auto base = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < p.size(); ++i) {
        out.positions.push_back(place.MultiplyPoint(p[i]));
        // The matrix carries the piece's scale, so the normal is brought back to unit length; as
        // that scale is uniform, the direction needs no other correction.
        out.normals.push_back(place.MultiplyVector(n[i]).Normalized());
        out.colors.push_back(color);
    }
    for (uint32_t i : idx)
        out.indices.push_back(base + i);
}

bool InsideRect(float x, float z, eng::Vector2 half) {
    return std::fabs(x) < half.x && std::fabs(z) < half.y;
}

}  // namespace

void DecorScatter::Part::Reflect(eng::Fields& f) {
    mesh.Reflect(f);
    f("color", color);
    f("flat", flat);
}

void DecorScatter::Kind::Reflect(eng::Fields& f) {
    f("parts", parts);
    f("weight", weight);
    f("scale", scale);
    f("radius", radius);
}

void DecorScatter::Reflect(eng::Fields& f) {
    f("_kinds", _kinds);
    f("_count", _count);
    f("_seed", _seed);
    f("_inner", _inner);
    f("_outer", _outer);
    f("_tint", _tint);
}

void DecorScatter::OnCreate() {
    auto* filter = GameObject().GetComponent<eng::MeshFilter>();
    if (!filter) {
        eng::Fail("DecorScatter on " + GameObject().Name(), "no MeshFilter on its object", "no decor drawn");
        return;
    }
    filter->SetSharedMesh(Build());
}

std::shared_ptr<eng::Mesh> DecorScatter::Build() const {
    int totalWeight = 0;
    // Negative weights count as 0 here and in the draw below, so the sum matches what the draw
    // subtracts.
    for (const Kind& kind : _kinds)
        totalWeight += std::max(kind.weight, 0);
    if (totalWeight == 0 || _count <= 0) return nullptr;
    if (_count > kMaxCount)
        eng::Warn("DecorScatter on " + GameObject().Name(),
                  "_count " + std::to_string(_count) + " is above " + std::to_string(kMaxCount),
                  "placed " + std::to_string(kMaxCount));

    // Part meshes built once per distinct description.
    std::vector<std::vector<std::shared_ptr<eng::Mesh>>> shapes(_kinds.size());
    for (size_t k = 0; k < _kinds.size(); ++k) {
        // A shape that could not be built still takes its slot, so shapes[k][i] stays in step with
        // parts[i].
        for (const Part& part : _kinds[k].parts)
            shapes[k].push_back(eng::MeshShapes::Build(part.mesh));  // an unknown shape is logged
    }

    Scatter rng(static_cast<uint32_t>(_seed));
    MeshBuffers out;
    const int count = std::min(_count, kMaxCount);
    for (int piece = 0; piece < count; ++piece) {
        // Weighted choice of the kind.
        float pick = rng.Value() * static_cast<float>(totalWeight);
        size_t k = 0;
        // Subtracts weights until pick drops below 0. With weights 3, 0, 1 a pick of 2 gives -1 at
        // the first kind and stops there; a pick of 3.5 leaves 0.5 past the first two, and the
        // last kind takes the remainder untested.
        for (; k + 1 < _kinds.size(); ++k) {
            pick -= static_cast<float>(std::max(_kinds[k].weight, 0));
            if (pick < 0 && _kinds[k].weight > 0) break;
        }
        // Value() can return exactly 1: with weights 1 and 0 the pick then ends at 0 on the last
        // kind, which must not be placed.
        if (_kinds[k].weight <= 0) continue;
        const Kind& kind = _kinds[k];
        const float scale = std::max(rng.Range(kind.scale.x, kind.scale.y), 0.01f);
        const float clear = kind.radius * scale;
        // The margin grows with the piece: radius 0.5 at scale 1.2 adds 0.6, so an inner half
        // extent of 8 by 13 becomes 8.6 by 13.6.
        const eng::Vector2 keepOut{_inner.x + clear, _inner.y + clear};
        // The limit ends the search when the kept-out area covers most or all of the outer one;
        // the piece is then left out, so fewer than _count may appear.
        for (int attempt = 0; attempt < kTriesPerPiece; ++attempt) {
            const float x = rng.Range(-_outer.x, _outer.x), z = rng.Range(-_outer.y, _outer.y);
            if (InsideRect(x, z, keepOut)) continue;
            const float yaw = rng.Range(0, 360);
            // One shade for the whole piece, so its parts keep their contrast; a _tint of 0.12
            // gives factors from 0.88 to 1.12.
            const float shade = 1 + rng.Range(-_tint, _tint);
            const eng::Matrix4x4 place = eng::Matrix4x4::TRS({x, 0, z}, eng::Quaternion::Euler(0, yaw, 0),
                                                             eng::Vector3::One() * scale);
            for (size_t i = 0; i < kind.parts.size(); ++i) {
                if (!shapes[k][i]) continue;
                const eng::Color& c = kind.parts[i].color;
                Append(out, *shapes[k][i], place, {c.r * shade, c.g * shade, c.b * shade, c.a},
                       kind.parts[i].flat);
            }
            break;
        }
    }
    if (out.positions.empty()) return nullptr;
    auto mesh = std::make_shared<eng::Mesh>();
    // Sized before the positions are moved out on the next line.
    std::vector<eng::Vector2> uvs(out.positions.size(), eng::Vector2::Zero());
    mesh->SetGeometry(std::move(out.positions), std::move(out.normals), std::move(uvs),
                      std::move(out.indices));
    mesh->SetColors(std::move(out.colors));
    return mesh;
}

}  // namespace game
