/*
 * Builds a level off to one side from a copy of its document without spawners, then asks the
 * navigation mesh what cannot be stood on or reached. Check() runs the steps in order: it secures
 * a pool and a navigation builder, constructs the chunk, compares the built objects with the
 * entries, tests the start, follows paths to the goals and takes the chunk down. The ground found
 * under the start is the origin of every path. Entries are numbered differently in the copy, so
 * the indices list translates back before a problem names one.
 */
#include "game/world/LevelReachCheck.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IGoalObject.h"
#include "game/core/Ext.h"
#include "game/core/Pool.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkData.h"
#include "game/world/DocumentValues.h"
#include "game/world/FinishPoint.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/pickups/LootDropLevelObject.h"

namespace game {
namespace {

// Far from any playfield, so the navigation builder (which gathers a box around the chunk) sees
// only the checked level, also while a game runs at the origin.
const eng::Vector3 kAside{5000, 0, 5000};
// The soldier stands where the document puts him: more than this between his start and the
// walkable ground under it and he floats or sinks.
constexpr float kStandTolerance = 0.5f;  // [Units: m]

constexpr const char* kDrawScreen = "templates/input/DrawScreen";
constexpr const char* kNavMesh = "templates/world/NavMesh";

std::string Metres(float value) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << value;
    std::string out = text.str();
    // Stops at the decimal point, so zeros of the whole part survive: 10 becomes "10.00", then
    // "10." and finally "10 m", while 0.5 gives "0.5 m".
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out + " m";
}

std::string Point(const eng::Vector3& p) {
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

// Horizontal distance only, so an object whose origin sits above the ground is not counted as
// farther away. Points (0, 5, 0) and (3, 0, 4) are 5 apart.
float Flat(const eng::Vector3& a, const eng::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// UseObjectNames decides whether the entry's Id is looked up as a Name or as an Id. The result is
// null when the catalogue has no such item.
LevelObjectBase* PrototypeOf(const ChunkData& data, const LevelObjectData& entry,
                             LevelObjectsConfig& catalogue) {
    return data.UseObjectNames ? catalogue.GetLevelObjectByName(entry.Id)
                               : catalogue.GetLevelObject(entry.Id);
}

// A goal the soldier completes by walking into it (the finish, the zones); goals that are shot
// (loot drops) or fought (a boss) do not need a path.
bool CompletesByPresence(LevelObjectBase& object) {
    return dynamic_cast<IGoalObject*>(&object) && !dynamic_cast<IDamageReceiver*>(&object) &&
           !dynamic_cast<IChunkSpawner*>(&object);
}

// The scene's navigation builder, or one made from the game's template (nullptr when it has none).
GameLocalNavMeshBuilder* NavigationBuilder(eng::Engine& engine) {
    if (auto* builder = engine.ActiveScene().FindObjectOfType<GameLocalNavMeshBuilder>()) return builder;
    eng::GameObject* navTemplate = engine.GetSystem<eng::AssetDatabase>().GetTemplate(kNavMesh);
    eng::GameObject* made = navTemplate ? eng::Instantiate(*navTemplate) : nullptr;
    return made ? made->GetComponent<GameLocalNavMeshBuilder>() : nullptr;
}

// The document without its spawners: enemies change no walkable ground, and a check must not put
// any in play. indices[k] is the document index of the k-th entry kept.
ChunkData WithoutSpawners(const ChunkData& data, LevelObjectsConfig& catalogue,
                          std::vector<size_t>& indices) {
    ChunkData placed = data;
    placed.LevelObjects.clear();
    for (size_t i = 0; i < data.LevelObjects.size(); ++i) {
        LevelObjectBase* prototype = PrototypeOf(data, *data.LevelObjects[i], catalogue);
        // An entry with an unknown template stays in the copy. For a wall, a spawner and a finish,
        // indices becomes [0, 2], so entry 1 of the copy is reported as LevelObjects[2].
        if (prototype && dynamic_cast<IChunkSpawner*>(prototype)) continue;
        placed.LevelObjects.push_back(data.LevelObjects[i]);
        indices.push_back(i);
    }
    return placed;
}

// Where the soldier can stand at the start, or nothing (with the problem noted).
std::optional<eng::Vector3> CheckStart(const Chunk& chunk, const LevelReachCheck::Reach& reach,
                                       std::vector<DocumentProblem>& problems) {
    const eng::Vector3 start = chunk.StartPositionWorld();
    // Used for the message text alone, because the world position includes the kAside offset and
    // would mean nothing to the level's author.
    const eng::Vector3 relative = chunk.StartPosition();
    eng::NavMeshHit ground;
    // The search radius is the distance within which a stroke must start, so walkable ground
    // farther away would be of no use to the player.
    if (!eng::NavMesh::SamplePosition(start, ground, reach.fromPlayer)) {
        problems.push_back(
            {"StartPos", Point(relative) + " is not on walkable ground (no navigation mesh within " +
                             Metres(reach.fromPlayer) + "), so no stroke can start at the soldier"});
        return std::nullopt;
    }
    const float height = start.y - ground.position.y;
    // A wrong height is reported but does not end the check. A start at 1.2 over ground at 0.5 is
    // noted as 0.7 m above, and the paths are still tested from the ground point.
    if (std::fabs(height) > kStandTolerance) {
        problems.push_back({"StartPos", Point(relative) + " is " + Metres(std::fabs(height)) +
                                            (height > 0 ? " above" : " below") +
                                            " the walkable ground under it"});
    }
    return ground.position;
}

void CheckReachable(const eng::Vector3& from, LevelObjectBase& object, const std::string& member,
                    const std::string& id, const LevelReachCheck::Reach& reach,
                    std::vector<DocumentProblem>& problems) {
    const eng::Vector3 target = object.Transform().Position();
    eng::NavMeshPath path;
    const bool found =
        eng::NavMesh::CalculatePath(from, target, eng::NavMesh::AllAreas, path) && !path.corners.empty();
    // A path can be found and still end short of the target, so its last corner is measured. With
    // toFinish at 2, a path ending 1.5 m away passes and one ending 3 m away is reported. The 0
    // for a missing path is never used as a distance.
    const float gap = found ? Flat(path.corners.back(), target) : 0;
    if (found && gap <= reach.toFinish) return;
    // The kind of goal changes the wording only; the finish and the other goals pass the same
    // distance test.
    const bool isFinish = dynamic_cast<FinishPoint*>(&object) != nullptr;
    std::string message = "'" + id + "' cannot be reached from the start on the navigation mesh";
    message +=
        found ? " (the soldier gets no closer than " + Metres(gap) + ")" : " (no walkable ground near it)";
    message += isFinish ? ", so no stroke reaches the finish and the player draws for ever"
                        : ", so its goal can never be completed";
    problems.push_back({member, message});
}

}  // namespace

LevelReachCheck::Reach LevelReachCheck::DrawingReach() {
    Reach reach;
    eng::Engine* engine = eng::Engine::Current();
    eng::GameObject* screen =
        engine ? engine->GetSystem<eng::AssetDatabase>().GetTemplate(kDrawScreen) : nullptr;
    const SplineDrawInput* input = screen ? screen->GetComponent<SplineDrawInput>() : nullptr;
    // Each distance replaces its default independently, and only when positive. Without an engine,
    // a template or the input component, both defaults stay.
    if (input && input->FirstPointDistFromPlayer() > 0) reach.fromPlayer = input->FirstPointDistFromPlayer();
    if (input && input->LastPointDistFromFinish() > 0) reach.toFinish = input->LastPointDistFromFinish();
    return reach;
}

void LevelReachCheck::Check(const ChunkData& data, LevelObjectsConfig& catalogue,
                            eng::GameObject& environment, std::vector<DocumentProblem>& problems) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    if (!Pool::Instance()) eng::GameObject::Create("LevelCheckPool")->AddComponent<Pool>();
    // This call also creates the builder when the scene has none, so it must stay ahead of
    // Construct() and is more than a test.
    if (!NavigationBuilder(*engine)) {
        problems.push_back({"(navigation)", std::string("no navigation builder (template '") + kNavMesh +
                                                "'), so reachability is not checked"});
        return;
    }
    const Reach reach = DrawingReach();

    std::vector<size_t> indices;
    // The chunk is handed a pointer to this copy, so it must stay alive until Cleanup() has run.
    const ChunkData placed = WithoutSpawners(data, catalogue, indices);
    eng::GameObject* holder = eng::GameObject::Create("Chunk_check");
    // The holder is moved before Construct(), so the level is built at the distant spot from the
    // start.
    holder->Transform().SetPosition(kAside);
    Chunk* chunk = holder->AddComponent<Chunk>();
    chunk->Construct(&placed, &environment, 0, &catalogue);

    // Holds positions in the copy, not in the original document, which is why the loop below
    // compares them with k.
    std::set<int> built;
    for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects()) {
        if (object) built.insert(chunk->DocumentIndexOf(object.Get()));
    }
    for (size_t k = 0; k < indices.size(); ++k) {
        const LevelObjectData& entry = *placed.LevelObjects[k];
        LevelObjectBase* prototype = PrototypeOf(placed, entry, catalogue);
        const auto* loot = dynamic_cast<const LootDropLevelObject*>(prototype);
        // Three cases are passed over: an id the catalogue does not know, an entry that was built,
        // and loot whose SaveCollectedState() is true, for which absence is not treated as a
        // problem.
        if (!prototype || built.contains(static_cast<int>(k)) || (loot && loot->SaveCollectedState()))
            continue;
        problems.push_back(
            {DocumentValues::At("LevelObjects", indices[k]) + ".Id",
             "the template of '" + entry.Id + "' cannot be placed (it has no level object on its root)"});
    }

    // Without walkable ground at the start there is nowhere to begin a path, so no goal is tested
    // and only the start problem is noted.
    if (const std::optional<eng::Vector3> start = CheckStart(*chunk, reach, problems)) {
        for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects()) {
            if (!object || !CompletesByPresence(*object)) continue;
            const int k = chunk->DocumentIndexOf(object.Get());
            // A negative index means no document entry belongs to the object; going on would read
            // outside indices.
            if (k < 0) continue;
            CheckReachable(*start, *object, DocumentValues::At("LevelObjects", indices[k]) + ".Pos",
                           placed.LevelObjects[k]->Id, reach, problems);
        }
    }
    // Runs whether or not the start was usable. The chunk is a component of holder, so it has to
    // be cleaned up before holder is destroyed.
    chunk->Cleanup();
    eng::Destroy(holder);
}

}  // namespace game
