/*
 * Turns one JSON entry into the data class its type calls for. Read settles the class through
 * EntryClass, then fills the common members through ReadBase and the extra ones of that class. The
 * readers share one problem list and pass the path down, so each problem names its member. One bad
 * value drops the whole entry, but its other members are still read so that their problems are
 * reported too.
 */
#include "game/world/LevelObjectDataConverter.h"

#include "game/world/CameraPointData.h"
#include "game/world/DocumentValues.h"
#include "game/world/SpawnerData.h"

namespace game {
namespace {

using V = DocumentValues;

bool ReadBase(const nlohmann::json& entry, const std::string& path, LevelObjectData& data,
              std::vector<DocumentProblem>& problems) {
    bool ok = V::ReadInt(entry, "Type", path, data.Type, problems);
    // The read stands left of "&& ok" on purpose: the other way round, the first failure would
    // short-circuit the later reads and hide their problems.
    ok = V::ReadString(entry, "Id", path, data.Id, problems) && ok;
    ok = V::ReadString(entry, "MountPath", path, data.MountPath, problems) && ok;
    ok = V::ReadVec3(entry, "Pos", path, data.Pos, problems) && ok;
    ok = V::ReadVec3(entry, "Rot", path, data.Rot, problems) && ok;
    return ok;
}

bool ReadSpawnEntry(const nlohmann::json& value, const std::string& path, SpawnerData::SpawnEntryData& entry,
                    std::vector<DocumentProblem>& problems) {
    if (!value.is_object()) return V::WrongKind(path, "an object", value, problems);
    bool ok = V::ReadString(value, "EnemyName", path, entry.EnemyName, problems);
    ok = V::ReadVec3(value, "SpawnPoint", path, entry.SpawnPoint, problems) && ok;
    ok = V::ReadVec3(value, "LookPoint", path, entry.LookPoint, problems) && ok;
    ok = V::ReadVec3List(value, "WayPoints", path, entry.WayPoints, problems) && ok;
    return ok;
}

bool ReadSpawner(const nlohmann::json& entry, const std::string& path, SpawnerData& data,
                 std::vector<DocumentProblem>& problems) {
    bool ok = V::ReadBool(entry, "RandSpawnRot", path, data.RandSpawnRot, problems);
    const nlohmann::json* list = V::Member(entry, "SpawnEntryDatas");
    // A missing list is no error; the spawner simply has no entries.
    if (!list) return ok;
    const std::string at = V::Join(path, "SpawnEntryDatas");
    if (!list->is_array()) return V::WrongKind(at, "an array", *list, problems);
    for (size_t i = 0; i < list->size(); ++i) {
        SpawnerData::SpawnEntryData spawn;
        // A bad spawn entry fails the whole spawner, yet the loop goes on, so a problem in entry 0
        // does not hide one in entry 3.
        if (ReadSpawnEntry((*list)[i], V::At(at, i), spawn, problems)) {
            data.SpawnEntryDatas.push_back(std::move(spawn));
        } else {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

std::optional<LevelObjectTypes> LevelObjectDataConverter::EntryClass(const nlohmann::json& entry,
                                                                     const std::string& path,
                                                                     std::vector<DocumentProblem>& problems) {
    int32_t type = 0;
    if (!V::ReadInt(entry, "Type", path, type, problems)) return std::nullopt;
    if (type == 0) {
        // Older spawner entries carry no type, only the spawner's rotation flag.
        bool randSpawnRot = false;
        if (!V::ReadBool(entry, "RandSpawnRot", path, randSpawnRot, problems)) return std::nullopt;
        // From here a flagged entry follows the same path as a written Type of 1. The change is
        // local: ReadBase reads Type again, so the data keeps the document's number.
        if (randSpawnRot) type = 1;
    }
    switch (type) {
        case static_cast<int32_t>(LevelObjectTypes::CameraPoint):
            return LevelObjectTypes::CameraPoint;
        case static_cast<int32_t>(LevelObjectTypes::Spawner):
            return LevelObjectTypes::Spawner;
        // An unknown number is read as Simple, not refused: an entry with Type -1 keeps that value
        // in its data, and LevelChecker reports it.
        default:
            return LevelObjectTypes::Simple;
    }
}

std::shared_ptr<LevelObjectData> LevelObjectDataConverter::Read(const nlohmann::json& entry,
                                                                const std::string& path,
                                                                std::vector<DocumentProblem>& problems) {
    if (!entry.is_object()) {
        V::WrongKind(path, "an object", entry, problems);
        return nullptr;
    }
    const std::optional<LevelObjectTypes> kind = EntryClass(entry, path, problems);
    // Stopping here also keeps a bad Type from being reported twice, since ReadBase would read it
    // again.
    if (!kind) return nullptr;
    switch (*kind) {
        case LevelObjectTypes::CameraPoint: {
            auto data = std::make_shared<CameraPointData>();
            bool ok = ReadBase(entry, path, *data, problems);
            ok = V::ReadVec3(entry, "BoundsCenter", path, data->BoundsCenter, problems) && ok;
            ok = V::ReadVec3(entry, "BoundsSize", path, data->BoundsSize, problems) && ok;
            return ok ? data : nullptr;
        }
        case LevelObjectTypes::Spawner: {
            auto data = std::make_shared<SpawnerData>();
            bool ok = ReadBase(entry, path, *data, problems);
            ok = ReadSpawner(entry, path, *data, problems) && ok;
            return ok ? data : nullptr;
        }
        case LevelObjectTypes::Simple:
            break;
    }
    auto data = std::make_shared<LevelObjectData>();
    return ReadBase(entry, path, *data, problems) ? data : nullptr;
}

}  // namespace game
