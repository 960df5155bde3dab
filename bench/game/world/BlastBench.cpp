// Blasts and breaks at scale: a chain of 20 barrels among 100 receivers
// resolved inside one frame, and ten carving crates broken in one frame that
// cost a single navigation rebuild.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/world/breakables/Barrel.h"
#include "game/world/breakables/BreakableLevelObject.h"

namespace game {
namespace {

// Writes small level documents as JSON text, parses them with the game's own reader and times what
// happens when their props take damage. Entry and Document produce the ChunkData,
// BenchWorld::Build turns it into a live chunk, and All picks out the objects to hit or count.
// Each iteration builds a new chunk and removes it with the timer paused, because a broken prop
// cannot be broken again. Only the damage calls and the one frame after them are timed.
std::string Entry(const std::string& id, float x, float z) {
    return R"({"Id": ")" + id + R"(", "Pos": {"X": )" + std::to_string(x) + R"(, "Z": )" + std::to_string(z) +
           "}}";
}

ChunkData Document(const std::vector<std::string>& entries) {
    std::string list;
    // The comma goes before each entry but the first, so an empty list still gives a valid empty
    // array.
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ", ") + e;
    std::vector<DocumentProblem> problems;
    return *ChunkDataReader::Parse(R"({"Name": "Bench", "GoalType": 7, "LevelObjects": [)" + list + "]}",
                                   problems);
}

// Collects the chunk's objects that are a T or derive from it, in the chunk's order; a null
// reference fails the cast and is skipped. The pointers are borrowed, so use them before the chunk
// is removed.
template <class T>
std::vector<T*> All(Chunk& chunk) {
    std::vector<T*> found;
    for (const eng::Ref<LevelObjectBase>& object : chunk.LevelObjects().Items()) {
        if (auto* typed = dynamic_cast<T*>(object.Get())) found.push_back(typed);
    }
    return found;
}

// 20 barrels 2.2 m apart (each reaches its neighbours) in a 4 x 5 block, 80 crates and sandbags around.
ChunkData ChainDocument() {
    std::vector<std::string> entries;
    for (int row = 0; row < 5; ++row) {
        // Columns fall at x = -3.3, -1.1, 1.1 and 3.3, and rows run from z = -4.4 to 4.4, which
        // centres the block on the origin.
        for (int column = 0; column < 4; ++column)
            entries.push_back(Entry("barrel", -3.3f + 2.2f * column, -4.4f + 2.2f * row));
    }
    int props = 0;
    // Eight rows of ten: rows 0 to 3 lie at z = -11.0 to -7.1 and rows 4 to 7 at 7.0 to 10.9,
    // leaving the barrels' strip free. With the 20 barrels that makes 100 entries.
    for (int row = 0; props < 80; ++row) {
        for (int column = 0; column < 10 && props < 80; ++column, ++props) {
            const float x = -6.0f + 1.3f * column;
            const float z = row < 4 ? -11.0f + 1.3f * row : 7.0f + 1.3f * (row - 4);
            entries.push_back(Entry(props % 3 == 0 ? "sandbags" : "crate", x, z));
        }
    }
    return Document(entries);
}

void BM_ChainOf20BarrelsAmong100Receivers(benchmark::State& state) {
    bench::BenchWorld world;
    const ChunkData document = ChainDocument();
    int broken = 0;
    int propsBroken = 0;
    int receivers = 0;
    double blastSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Chunk* chunk = world.Build(document);
        std::vector<Barrel*> barrels = All<Barrel>(*chunk);
        receivers = chunk->AliveDamageReceivers().Count();
        state.ResumeTiming();
        // The library's timer gives only the sum, so a second clock splits it into the damage call
        // and the frame that follows.
        const auto start = std::chrono::steady_clock::now();
        // One barrel is hit directly; the others have to be reached by the chain.
        barrels.front()->MakeDamage(1, barrels.front()->GetWorldPos(), eng::Vector3::Zero());
        const auto blasted = std::chrono::steady_clock::now();
        world.engine->StepFrame(1.f / 60.f);
        const auto stepped = std::chrono::steady_clock::now();
        state.PauseTiming();
        blastSeconds += std::chrono::duration<double>(blasted - start).count();
        frameSeconds += std::chrono::duration<double>(stepped - blasted).count();
        // Reset on each pass, so the counter shows the last chain, while the seconds above add up
        // over all of them.
        broken = 0;
        for (Barrel* barrel : barrels)
            broken += barrel->IsBroken().Value() ? 1 : 0;
        propsBroken = 0;
        for (BreakableLevelObject* prop : All<BreakableLevelObject>(*chunk))
            propsBroken += prop->IsBroken().Value() ? 1 : 0;
        world.Remove(chunk);
        state.ResumeTiming();
    }
    // Where the frame goes: the blasts themselves, then the frame that simulates what they threw.
    state.counters["blasts_ms"] = 1000 * blastSeconds / static_cast<double>(state.iterations());
    state.counters["frame_after_ms"] = 1000 * frameSeconds / static_cast<double>(state.iterations());
    state.counters["barrels_broken"] = broken;
    state.counters["props_broken"] = propsBroken;
    state.counters["receivers"] = receivers;
}
BENCHMARK(BM_ChainOf20BarrelsAmong100Receivers)->Unit(benchmark::kMillisecond);

void BM_TenCarvingBreaksInOneFrame(benchmark::State& state) {
    bench::BenchWorld world;
    std::vector<std::string> entries;
    // Crates zigzag between z = 0 and z = 3: the first is at x = -5.0, the second at -3.9, the
    // last at 4.9.
    for (int i = 0; i < 10; ++i)
        entries.push_back(Entry("crate", -5.0f + 1.1f * i, (i % 2) * 3.0f));
    const ChunkData document = Document(entries);
    auto* builder = world.engine->ActiveScene().FindObjectOfType<eng::NavMeshBuilder>();
    int rebuilds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Chunk* chunk = world.Build(document);
        std::vector<BreakableLevelObject*> crates = All<BreakableLevelObject>(*chunk);
        // Taken after Build, which steps a frame itself, so builds made while placing the chunk
        // are not counted.
        const int before = builder ? builder->BuildCount() : 0;
        state.ResumeTiming();
        // All ten break before the frame is stepped; a step between them would spread the breaks
        // over several frames and no longer show whether their rebuilds are merged.
        for (BreakableLevelObject* crate : crates)
            crate->MakeDamage(100, crate->GetWorldPos(), eng::Vector3::Zero());
        world.engine->StepFrame(1.f / 60.f);
        state.PauseTiming();
        // -1 means no builder was found, which keeps that case apart from a true count of 0.
        rebuilds = builder ? builder->BuildCount() - before : -1;
        world.Remove(chunk);
        state.ResumeTiming();
    }
    state.counters["navmesh_rebuilds"] = rebuilds;
}
BENCHMARK(BM_TenCarvingBreaksInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
