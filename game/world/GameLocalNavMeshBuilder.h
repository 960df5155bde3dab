// Keeps the navigation mesh around the session's current chunk: the engine's
// NavMeshBuilder on the same object tracks the chunk's transform and rebuilds
// whenever a new chunk becomes current. A chunk under construction builds its
// mesh at once through BuildNowFor, before its spawners place anyone on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class NavMeshBuilder;
}

namespace game {

class Chunk;
class GameManager;

class GameLocalNavMeshBuilder : public eng::Component {
public:
    /// The engine builder on this object (added with its defaults when the object has none).
    eng::NavMeshBuilder& Builder();
    /// Asynchronous: once at this frame's rebuild point; otherwise at once.
    void UpdateNavMesh(bool asyncUpdate);
    /// Tracks chunk and builds now; the session making it current then asks for no second build.
    void BuildNowFor(Chunk& chunk);

    void OnCreate() override;

private:
    /// Metres the build box reaches beyond a field on each axis (half on each side). [Limit: >= 0]
    static constexpr float kFieldMargin = 4.0f;

    void Follow(Chunk* chunk);
    /// Points the builder's box at chunk, sized to hold its field.
    void Track(Chunk& chunk);

    eng::Ref<GameManager> _gameManager;
    eng::Ref<eng::NavMeshBuilder> _builder;
    eng::Ref<Chunk> _builtFor;   ///< The chunk whose mesh BuildNowFor made last.
    eng::Vector3 _authoredSize;  ///< The builder's box as authored: the least any chunk gets. [Units: m]
};

}  // namespace game
