/*
 * Builds level documents as JSON text and gives each props test its own temporary preferences
 * store. PropEntry strings are joined by PropDocument, whose text BuildProps reads into chunk data
 * and constructs a chunk from. StartCombat has to run before BuildProps if that chunk is to become
 * the session's current one.
 */
#include "PropsFixture.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/storage/Prefs.h"
#include "game/actors/Player.h"

namespace game::test {

// The id is pasted in unescaped, so it must hold no quotes or backslashes.
std::string PropEntry(const std::string& id, float x, float z, float y) {
    return R"({"Type": 0, "Id": ")" + id + R"(", "MountPath": "Chunk/)" + id + R"(", "Pos": {"X": )" +
           std::to_string(x) + R"(, "Y": )" + std::to_string(y) + R"(, "Z": )" + std::to_string(z) + "}}";
}

std::string PropDocument(int goalType, const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ", ") + e;
    return R"({"GoalType": )" + std::to_string(goalType) +
           R"(, "Size": {"X": 14, "Y": 24}, "StartPos": {"Z": -9}, "LevelObjects": [)" + list + "]}";
}

GameManager* PropsTest::StartSession() {
    auto holder = eng::GameObject::CreateDetached("GameManager");
    manager = holder->AddComponent<GameManager>();
    // The configuration goes in while the object is still detached, before the scene owns it.
    SetManagerConfig set(assets->Get<GameManagerConfig>("configs/GameManagerConfig"));
    manager->Reflect(set);
    engine.ActiveScene().AddRoot(std::move(holder));
    Step(1);
    return manager;
}

CombatManager* PropsTest::StartCombat() {
    if (!manager) StartSession();
    combat = eng::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
    return combat;
}

Player* PropsTest::Soldier() const {
    if (!manager) return nullptr;
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    return player.Get();
}

void PropsTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _prefs = std::filesystem::temp_directory_path() /
             (std::string("pathstrike_props_") + info->test_suite_name() + "_" + info->name() + ".db");
    // An aborted run can leave the database or its write-ahead files behind, and old values would
    // leak into this test.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(_prefs.string() + suffix);
    eng::Prefs::Open(_prefs);
    model = eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
}

void PropsTest::TearDown() {
    // Objects go first and a frame passes, so the store is still open during their destruction.
    engine.ActiveScene().DestroyAll();
    Step(1);
    eng::Prefs::Close();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(_prefs.string() + suffix);
}

Chunk* PropsTest::BuildProps(const std::vector<std::string>& entries, int goalType, int progress) {
    const ChunkData data = Read(PropDocument(goalType, entries));
    chunk = eng::GameObject::Create("Chunk_props")->AddComponent<Chunk>();
    chunk->Construct(&data, White0(), progress, Catalogue());
    if (combat && manager) manager->SetCurrentChunk(chunk);
    Step(1);
    return chunk;
}

void PropsTest::Advance(float seconds, float dt) {
    // Rounds up to whole frames. The small subtraction absorbs float error: a quotient of 30.00001
    // gives 30 frames, while 30.5 still gives 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Step(frames, dt);
}

}  // namespace game::test
