// Reads one level-object entry of a chunk document. The entry's class comes
// from its "Type" (missing or null: 0); an entry without a type whose
// "RandSpawnRot" is true is an old spawner entry. 1 gives SpawnerData, 2
// CameraPointData, any other value a plain LevelObjectData, and the stored
// Type keeps the value written. Member names match without regard to letter
// case, unknown members are ignored and missing ones keep their defaults; a
// member of the wrong kind is a problem and the entry is not made. Documents
// are written by the authoring tool only: this reader never writes.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/world/DocumentProblem.h"
#include "game/world/LevelObjectData.h"

namespace game {

class LevelObjectDataConverter {
public:
    /// The class an entry is read as (Simple for any unknown type); nullopt, with a problem
    /// under path, when "Type" or "RandSpawnRot" holds a value of the wrong kind.
    static std::optional<LevelObjectTypes> EntryClass(const nlohmann::json& entry, const std::string& path,
                                                      std::vector<DocumentProblem>& problems);
    /// The entry as its class; nullptr when anything in it is of the wrong kind (each such member
    /// is a problem under path, e.g. "LevelObjects[3]").
    static std::shared_ptr<LevelObjectData> Read(const nlohmann::json& entry, const std::string& path,
                                                 std::vector<DocumentProblem>& problems);
};

}  // namespace game
