// The cost the chunk document caps guard against: reading and building a level
// at the object cap (pillars on a grid, each its own collider and navigation
// obstacle), and refusing a 100,000-object document, which never gets parsed.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWorld.h"
#include "game/world/ChunkDataReader.h"

namespace game {
namespace {

// A square field of count pillars spaced a metre and a half apart, a finish at the far end.
std::string PillarField(size_t count) {
    size_t side = 1;
    while (side * side < count)
        ++side;
    const float size = static_cast<float>(side) * 1.5f + 4.f;
    std::string text =
        R"({"Size": {"X": )" + std::to_string(size) + R"(, "Y": )" + std::to_string(size) +
        R"(}, "StartPos": {"X": 0, "Z": 0}, "LevelObjects": [{"Id": "finishpoint", "Pos": {"Z": )" +
        std::to_string(size / 2 - 1) + "}}";
    for (size_t i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * 1.5f;
        const float z = (static_cast<float>(i / side) - static_cast<float>(side) / 2) * 1.5f;
        text += R"(, {"Id": "pillar", "Pos": {"X": )" + std::to_string(x) + R"(, "Z": )" + std::to_string(z) +
                "}}";
    }
    return text + "]}";
}

// Just under the object cap the whole document is read; 100,000 objects (4.2 MB) are refused on
// the size cap before the parser sees them.
void BM_ReadPillarDocument(benchmark::State& state) {
    const std::string text = PillarField(static_cast<size_t>(state.range(0)));
    bool read = false;
    for (auto _ : state) {
        std::vector<DocumentProblem> problems;
        read = ChunkDataReader::Parse(text, problems).has_value();
        benchmark::DoNotOptimize(read);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["read"] = read ? 1 : 0;
}
BENCHMARK(BM_ReadPillarDocument)
    ->Arg(ChunkDataReader::kMaxLevelObjects - 1)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The first build of a run at the cap and at a quarter of it: every pillar is instantiated
// and carved into the navigation mesh.
void BM_FirstBuildOfPillarField(benchmark::State& state) {
    std::vector<DocumentProblem> problems;
    std::optional<ChunkData> data = ChunkDataReader::Parse(PillarField(state.range(0)), problems);
    if (!data) {
        state.SkipWithError("the pillar field does not read");
        return;
    }
    data->Name = "PillarField";
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<bench::BenchWorld>();
        state.ResumeTiming();
        Chunk* chunk = world->Build(*data);
        state.PauseTiming();
        world->Remove(chunk);
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(data->LevelObjects.size());
}
BENCHMARK(BM_FirstBuildOfPillarField)
    ->Arg(ChunkDataReader::kMaxLevelObjects / 4)
    ->Arg(ChunkDataReader::kMaxLevelObjects - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace game
