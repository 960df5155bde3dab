// What a player could not do on a level: the document's chunk is built the way
// the session builds it (every placed object, the environment, the baked
// navigation mesh), away from anything else in the scene, and asked whether the
// soldier stands on walkable ground at the start, whether a stroke can be drawn
// from him to the finish, and whether every goal that completes by walking into
// it can be reached. Entries whose template the pool cannot place are reported
// too, so a new kind of level object is checked by being built, not by name.
#pragma once

#include <vector>

#include "game/world/DocumentProblem.h"

namespace eng {
class GameObject;
}

namespace game {

struct ChunkData;
class LevelObjectsConfig;

class LevelReachCheck {
public:
    /// How close to the soldier a stroke must start and to the finish it must end, in metres:
    /// the drawing input's reach, read from the draw screen's template when there is one.
    struct Reach {
        float fromPlayer = 2;  ///< [Limit: > 0] [Units: m]
        float toFinish = 2;    ///< [Limit: > 0] [Units: m]
    };

    /// Appends the problems of data, built with catalogue around environment, to problems. Needs a
    /// current engine; brings its own pool and navigation builder when the scene has none.
    static void Check(const ChunkData& data, LevelObjectsConfig& catalogue, eng::GameObject& environment,
                      std::vector<DocumentProblem>& problems);
    /// The drawing input's reach in the current engine's assets, or the defaults.
    static Reach DrawingReach();
};

}  // namespace game
