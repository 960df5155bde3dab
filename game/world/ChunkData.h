// A chunk document: the level objects of one level and how the level is
// played (start, size, goal, stage-start duration). Read from JSON by
// ChunkDataReader; its Name is the document's asset name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Vec3.h"
#include "game/world/GoalTypes.h"
#include "game/world/LevelObjectData.h"

namespace game {

struct ChunkData {
    /// In document order; an entry's index here is its position number in the chunk.
    std::vector<std::shared_ptr<LevelObjectData>> LevelObjects;
    std::optional<Vec2> Size;      ///< Playfield extent in metres: X across, Y along. Missing: zero.
    std::optional<Vec3> StartPos;  ///< Player start relative to the chunk origin. Missing: zero.
    GoalTypes GoalType = GoalTypes::Kill;
    bool UseObjectNames = false;    ///< Entries name templates by catalogue Name instead of Id.
    float StageStartDur = 0.5f;     ///< Seconds of the stage-start state for this chunk.
    std::vector<std::string> Tags;  ///< Authoring labels; play does not read them.
    std::string Name;               ///< Set from the document's asset name after reading.
};

}  // namespace game
