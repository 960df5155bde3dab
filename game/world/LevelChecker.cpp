/*
 * Checks chunk documents and returns what it finds as a list of problems. CheckLevelSets and
 * CheckFiles pick the documents and the environment for each, then hand the text to CheckText.
 * That parses it, compares each entry with the ground and with its catalogue prototype, and then
 * applies the rules that need the whole level. A finding ends a stage early just where later
 * checks would have nothing to work on, so one run reports as much as it can.
 */
#include "game/world/LevelChecker.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "game/combat/IDamageSource.h"
#include "game/combat/IGoalObject.h"
#include "game/core/Ext.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManagerConfig.h"
#include "game/world/CameraPointData.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/DocumentValues.h"
#include "game/world/Environment.h"
#include "game/world/FinishPoint.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/LevelReachCheck.h"
#include "game/world/SpawnerData.h"
#include "game/world/traps/Trap.h"
#include "game/world/traps/TrapDamager.h"

namespace game {
namespace {

std::string_view TypeName(LevelObjectTypes type) {
    switch (type) {
        case LevelObjectTypes::Simple:
            return "Simple";
        case LevelObjectTypes::Spawner:
            return "Spawner";
        case LevelObjectTypes::CameraPoint:
            return "CameraPoint";
    }
    return "?";
}

// Goes by the class the reader created, not by the Type number, because the two can differ: an
// entry with Type 0 and RandSpawnRot true is read as SpawnerData and counts as a Spawner here.
LevelObjectTypes ClassOf(const LevelObjectData& entry) {
    if (dynamic_cast<const SpawnerData*>(&entry)) return LevelObjectTypes::Spawner;
    if (dynamic_cast<const CameraPointData*>(&entry)) return LevelObjectTypes::CameraPoint;
    return LevelObjectTypes::Simple;
}

// Stream output drops trailing zeros, so 1.5 prints as "1.5", where std::to_string would give
// "1.500000".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The walkable footprint of an environment: its solid colliders on the Ground layer, as boxes
// relative to the environment's origin (where the chunk places it).
struct Ground {
    // Stays empty without an environment, which CheckOnGround takes as the sign to skip positions.
    std::string name;
    std::vector<eng::Bounds> boxes;

    // field: the document's Size, which stretches the environment when its ground is smaller.
    Ground(eng::GameObject* environment, eng::Vector2 field) {
        if (!environment) return;
        name = environment->Name();
        const eng::Vector3 origin = environment->Transform().Position();
        const eng::Vector3 stretch = Environment::StretchToHold(*environment, field);
        for (const eng::Collider* collider : environment->GetComponentsInChildren<eng::Collider>(true)) {
            if (collider->IsTrigger() || collider->GameObject().Layer() != GameLayers::Ground) continue;
            eng::Bounds box = collider->WorldBounds();
            // The origin is subtracted before scaling, so the box stretches about the
            // environment's origin. With the origin at x = 10 and a stretch of 2, a box centred at
            // 12 with extent 5 becomes one centred at 4 with extent 10, covering -6 to 14.
            box.center = eng::Vector3::Scale(box.center - origin, stretch);
            box.extents = eng::Vector3::Scale(box.extents, stretch);
            boxes.push_back(box);
        }
    }

    // Height plays no part: a point is held when its x and z lie within a single box, edges
    // included.
    bool Holds(const eng::Vector3& p) const {
        for (const eng::Bounds& box : boxes) {
            const eng::Vector3 min = box.Min();
            const eng::Vector3 max = box.Max();
            if (p.x >= min.x && p.x <= max.x && p.z >= min.z && p.z <= max.z) return true;
        }
        return false;
    }
};

// Reports a position that no ground box holds. An environment with a name but no boxes fails each
// position, so a missing Ground collider shows up on the entries as well as in its own problem.
void CheckOnGround(const Ground& ground, const std::optional<Vec3>& position, const std::string& member,
                   std::vector<DocumentProblem>& problems) {
    if (ground.name.empty()) return;
    const eng::Vector3 p = Ext::ToVector3(position);
    if (ground.Holds(p)) return;
    problems.push_back({member, "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) +
                                    ") is off the ground of " + ground.name});
}

// The environment a level is played in: the first range holding its progress, else the first one.
eng::GameObject* EnvironmentFor(const LevelSet& set, int progress) {
    // Both ends of a range are inclusive and list order settles overlaps: with ranges 0 to 4 and 4
    // to 9, progress 4 gets the first.
    for (const EnvCfg& env : set._environments) {
        if (env.ProgressRange.x <= progress && progress <= env.ProgressRange.y) return env.Template.Get();
    }
    // Progress in a gap or past the last range falls back to the first environment. A set without
    // environments gives null, which turns off the ground and reach checks.
    return set._environments.empty() ? nullptr : set._environments.front().Template.Get();
}

struct SetLevel {
    // Points into the level set's own lists, so it is valid only while the set lives and those
    // lists are not resized.
    const eng::AssetRef<eng::TextAsset>* document;
    std::string member;  // within the level set: "Levels[2]"
    int progress;
};

// Numbers both lists as one run, tutorials first: with 2 tutorial levels, Levels[0] has progress
// 2. The number selects the environment, and CheckLevelSets treats progress 0 as the first level.
std::vector<SetLevel> LevelsOf(const LevelSet& set) {
    std::vector<SetLevel> levels;
    for (size_t i = 0; i < set.TutorialLevels.size(); ++i)
        levels.push_back(
            {&set.TutorialLevels[i], DocumentValues::At("TutorialLevels", i), static_cast<int>(i)});
    for (size_t i = 0; i < set.Levels.size(); ++i) {
        levels.push_back({&set.Levels[i], DocumentValues::At("Levels", i),
                          static_cast<int>(set.TutorialLevels.size() + i)});
    }
    return levels;
}

// Every enemy a spawner entry names must be in the catalogue's enemy list, or the spawner puts nothing in
// play.
void CheckEnemyNames(const SpawnerData& data, const std::string& at, LevelObjectsConfig& catalogue,
                     std::vector<DocumentProblem>& problems) {
    for (size_t j = 0; j < data.SpawnEntryDatas.size(); ++j) {
        const std::string& name = data.SpawnEntryDatas[j].EnemyName;
        const std::string member = at + "." + DocumentValues::At("SpawnEntryDatas", j) + ".EnemyName";
        if (name.empty()) {
            problems.push_back({member, "missing"});
        } else if (!catalogue.GetEnemyByName(name)) {
            problems.push_back({member, "unknown enemy '" + name + "' (not in the catalogue's enemies)"});
        }
    }
}

// What can hurt the soldier: enemies, explosives, traps and anything else whose template carries a
// damage source or a trap's damager, whatever its kind.
bool CanHurtThePlayer(LevelObjectBase& prototype) {
    // A spawner or trap is settled by its own class. Other prototypes need the search through
    // their children, since the damaging component may sit on a child object.
    if (dynamic_cast<IChunkSpawner*>(&prototype) || dynamic_cast<Trap*>(&prototype)) return true;
    for (eng::Component* component : prototype.GameObject().GetComponentsInChildren<eng::Component>(true)) {
        if (dynamic_cast<IDamageSource*>(component) || dynamic_cast<TrapDamager*>(component)) return true;
    }
    return false;
}

void Append(std::vector<LevelChecker::Problem>& out, const std::string& file,
            const std::vector<DocumentProblem>& problems) {
    for (const DocumentProblem& problem : problems)
        out.push_back({file, problem});
}

}  // namespace

// Works in three stages: parsing, each entry by itself, then the rules on the level as a whole.
// Problems found while parsing do not end the check unless Parse returns no data.
std::vector<DocumentProblem> LevelChecker::CheckText(std::string_view text, LevelObjectsConfig* catalogue,
                                                     eng::GameObject* environment, bool firstLevel) {
    std::vector<DocumentProblem> problems;
    const std::optional<ChunkData> data = ChunkDataReader::Parse(text, problems);
    if (!data) return problems;

    const int32_t goal = static_cast<int32_t>(data->GoalType);
    // The raw number is compared because a cast from an integer can fall outside the enumeration:
    // 8 (Tutorial) passes, 9 is reported.
    if (goal < 0 || goal > kLastGoalType)
        problems.push_back({"GoalType", "unknown goal type " + std::to_string(goal)});
    const Ground ground(environment, Ext::ToVector2(data->Size));
    if (environment && ground.boxes.empty())
        problems.push_back({"(environment)", ground.name + " has no solid collider on the Ground layer"});
    CheckOnGround(ground, data->StartPos, "StartPos", problems);

    // Holds entry indices rather than a count, so that the message on a second finish point can
    // name the first.
    std::vector<size_t> finishPoints;
    int goalObjects = 0;
    int spawners = 0;
    for (size_t i = 0; i < data->LevelObjects.size(); ++i) {
        const LevelObjectData& entry = *data->LevelObjects[i];
        const std::string at = DocumentValues::At("LevelObjects", i);
        // CameraPoint serves as the highest type here; a type added after it is reported as
        // unknown until this bound moves.
        if (entry.Type < 0 || entry.Type > static_cast<int32_t>(LevelObjectTypes::CameraPoint))
            problems.push_back({at + ".Type", "unknown level object type " + std::to_string(entry.Type)});
        CheckOnGround(ground, entry.Pos, at + ".Pos", problems);
        // Without an id there is no prototype to look up, so the rest of the entry's checks are
        // skipped; its type number and position have been checked by now.
        if (entry.Id.empty()) {
            problems.push_back({at + ".Id", "missing"});
            continue;
        }
        // The checks below compare against prototypes. Without a catalogue the loop still covers
        // type numbers, positions and missing ids, and the absent catalogue is reported once after
        // it.
        if (!catalogue) continue;
        LevelObjectBase* prototype = data->UseObjectNames ? catalogue->GetLevelObjectByName(entry.Id)
                                                          : catalogue->GetLevelObject(entry.Id);
        if (!prototype) {
            problems.push_back({at + ".Id", "unknown " + std::string(data->UseObjectNames ? "name" : "id") +
                                                " '" + entry.Id + "' (not in the catalogue)"});
            continue;
        }
        const LevelObjectTypes expected = prototype->GetLevelObjectType();
        // Catches data read into the wrong class, such as an entry naming a spawner that has
        // neither a Type nor RandSpawnRot and was therefore read as Simple.
        if (ClassOf(entry) != expected) {
            problems.push_back({at + ".Type", "read as " + std::string(TypeName(ClassOf(entry))) +
                                                  " data, but '" + entry.Id + "' is a " +
                                                  std::string(TypeName(expected)) + " level object"});
        }
        if (const auto* spawnerData = dynamic_cast<const SpawnerData*>(&entry))
            CheckEnemyNames(*spawnerData, at, *catalogue, problems);
        if (dynamic_cast<FinishPoint*>(prototype)) {
            // The session waits for every finish, but the soldier walks to one only.
            if (!finishPoints.empty()) {
                problems.push_back({at + ".Id", "a second finish point (the first is " +
                                                    DocumentValues::At("LevelObjects", finishPoints.front()) +
                                                    "); the soldier reaches one and the level never ends"});
            }
            finishPoints.push_back(i);
        }
        // FinishPoint is an IGoalObject too and is counted here, so a Reach level whose sole goal
        // object is its finish point passes the goal check below.
        if (dynamic_cast<IGoalObject*>(prototype)) ++goalObjects;
        if ((firstLevel || data->GoalType == GoalTypes::Tutorial) && CanHurtThePlayer(*prototype)) {
            problems.push_back({at + ".Id", "'" + entry.Id + "' can hurt the soldier, but " +
                                                (firstLevel ? "the first level" : "a Tutorial level") +
                                                " must not be lost"});
        }
        if (dynamic_cast<IChunkSpawner*>(prototype)) ++spawners;
    }
    // The counts stay at zero without a catalogue, so going on would report a missing finish point
    // even where the document has one.
    if (!catalogue) {
        problems.push_back({"(catalogue)", "no level objects catalogue to check the ids against"});
        return problems;
    }
    if (finishPoints.empty()) problems.push_back({"LevelObjects", "no finish point"});
    // Kill is completed through spawners, so goal objects do not help it; the other known goal
    // types need at least one. An unknown number is left out because it was reported above.
    if (data->GoalType == GoalTypes::Kill) {
        if (spawners == 0) problems.push_back({"GoalType", "Kill, but no enemy spawner can complete it"});
    } else if (goalObjects == 0 && goal >= 0 && goal <= kLastGoalType) {
        problems.push_back(
            {"GoalType", std::string(GoalTypeName(data->GoalType)) + ", but no goal object can complete it"});
    }
    // Runs even when problems were found above and adds to the same list. It needs the catalogue,
    // which the return above guarantees at this point.
    if (environment) LevelReachCheck::Check(*data, *catalogue, *environment, problems);
    return problems;
}

// A set or document that does not resolve becomes a problem and is passed over, so the others are
// still checked. Each finding is filed under the file that holds the cause: the config for a
// missing set, the set for a missing document, the document for its contents.
std::vector<LevelChecker::Problem> LevelChecker::CheckLevelSets(eng::AssetDatabase& assets,
                                                                const GameManagerConfig& config) {
    std::vector<Problem> out;
    const std::string configFile = "configs/GameManagerConfig.json";
    if (config._levelSets.empty()) out.push_back({configFile, {"_levelSets", "no level set"}});
    for (size_t s = 0; s < config._levelSets.size(); ++s) {
        const eng::AssetRef<LevelSet>& setRef = config._levelSets[s];
        const LevelSet* set = setRef.Get();
        if (!set) {
            out.push_back(
                {configFile, {DocumentValues::At("_levelSets", s), "no level set '" + setRef.Id() + "'"}});
            continue;
        }
        const std::string setFile = assets.FileOf(setRef.Id());
        for (const SetLevel& level : LevelsOf(*set)) {
            const eng::TextAsset* document = level.document->Get();
            if (!document) {
                out.push_back({setFile, {level.member, "no level document '" + level.document->Id() + "'"}});
                continue;
            }
            // Progress 0 is TutorialLevels[0], or Levels[0] when the set has no tutorials; that
            // level gets the stricter rule against anything harmful.
            Append(out, assets.FileOf(document->Id()),
                   CheckText(document->Text(), config.GetLevelObjectsConfig(),
                             EnvironmentFor(*set, level.progress), level.progress == 0));
        }
    }
    return out;
}

// Leaves firstLevel at its default of false, so here the rule against harmful objects applies
// through the Tutorial goal type alone.
std::vector<LevelChecker::Problem> LevelChecker::CheckFiles(const std::vector<std::string>& files,
                                                            const GameManagerConfig& config) {
    std::vector<Problem> out;
    const LevelSet* current = config.GetCurrentLevelSet();
    for (const std::string& file : files) {
        const std::optional<std::string> text = ChunkDataReader::ReadText(file);
        if (!text) {
            out.push_back({file, {"(document)", "cannot be read"}});
            continue;
        }
        eng::GameObject* environment = nullptr;
        if (current) {
            // Progress 0 supplies the default for a file that matches no level. With no current
            // set the environment stays null, and positions go unchecked.
            environment = EnvironmentFor(*current, 0);
            // Matching ignores folder and extension: "levels/A1.json" is compared as "A1". The
            // loop runs to the end, so when several levels share the name, the last one's
            // environment is used.
            const std::string stem = std::filesystem::path(file).stem().string();
            for (const SetLevel& level : LevelsOf(*current)) {
                const eng::TextAsset* document = level.document->Get();
                if (document && document->Name() == stem)
                    environment = EnvironmentFor(*current, level.progress);
            }
        }
        Append(out, file, CheckText(*text, config.GetLevelObjectsConfig(), environment));
    }
    return out;
}

}  // namespace game
