#include "apps/pathstrike/PathstrikeApp.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include <unistd.h>

#include "apps/pathstrike/Presentation.h"
#include "apps/pathstrike/ReproducibleRun.h"
#include "apps/pathstrike/SoundExport.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Trace.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Prefs.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManagerConfig.h"
#include "game/input/AutoplayBot.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/ChunkFileWatch.h"
#include "game/world/LevelChecker.h"

namespace app {
namespace {

constexpr const char* kFirstScene = "Loader";

// Set from a signal handler: Ctrl-C or a polite kill ends the loop after the
// current frame, so the trace gets its summary and the scene its OnDestroy hooks.
volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

// --chunk: the level maker sees what is wrong with the document before playing it; one that does
// not read is refused rather than played as an empty field. nullopt: the game runs.
std::optional<int> PlayOneChunk(const AppOptions& options, game::GameManagerConfig& config) {
    const std::optional<std::string> text = game::ChunkDataReader::ReadText(options.chunk);
    std::vector<game::DocumentProblem> unreadable;
    if (!text) unreadable.push_back({"(document)", "cannot be read"});
    if (!text || !game::ChunkDataReader::Parse(*text, unreadable)) {
        for (const auto& problem : unreadable)
            std::cout << problem.Describe(options.chunk) << '\n';
        return 1;
    }
    for (const auto& problem : game::LevelChecker::CheckFiles({options.chunk}, config))
        std::cout << problem.Describe() << '\n';
    std::cout.flush();
    config.SetChunkOverride(options.chunk);
    return std::nullopt;
}

// The level makers' tools. --check-levels prints every problem of the chunk documents and gives
// the exit code (1 when there is any); --chunk makes the session play one document. nullopt:
// the game runs.
std::optional<int> RunLevelTools(const AppOptions& options, eng::AssetDatabase& assets) {
    if (!options.checkLevels && options.chunk.empty()) return std::nullopt;
    auto* config = assets.Get<game::GameManagerConfig>("configs/GameManagerConfig");
    if (!config) return 1;  // the database has named the file
    if (!options.checkLevels) return PlayOneChunk(options, *config);
    const auto problems = options.checkLevels->empty()
                              ? game::LevelChecker::CheckLevelSets(assets, *config)
                              : game::LevelChecker::CheckFiles(*options.checkLevels, *config);
    for (const auto& problem : problems)
        std::cout << problem.Describe() << '\n';
    return problems.empty() ? 0 : 1;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> PathstrikeApp::FindAssets() const {
    if (!_options.assetsDir.empty()) return std::filesystem::path(_options.assetsDir);
    std::vector<std::filesystem::path> candidates;
    if (const auto folder = ExecutableFolder(); !folder.empty()) {
        candidates.push_back(folder / "assets");
        candidates.push_back(folder.parent_path() / "share" / "pathstrike" / "assets");
    }
    candidates.emplace_back(PATHSTRIKE_ASSETS_DIR);
    std::string tried;
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    eng::Log::Error("No assets folder found (looked in " + tried + "); pass --assets DIR");
    return std::nullopt;
}

int PathstrikeApp::Run() {
    // The engine names nothing of its own: the window title, the data folder under
    // $XDG_DATA_HOME and the prefix of the deployment variables are the game's.
    eng::Application::SetIdentity({"Pathstrike", "pathstrike", "PATHSTRIKE_"});
    // A level sheet plays from a fresh folder unless told otherwise: it moves the stored progress
    // and must not touch the player's own save.
    std::string dataFolder = _options.dataDir;
    std::filesystem::path freshData;
    if (!_options.levelSheet.empty() && dataFolder.empty()) {
        std::error_code error;
        freshData = std::filesystem::temp_directory_path(error) /
                    ("pathstrike-level-sheet-" + std::to_string(::getpid()));
        std::filesystem::remove_all(freshData, error);
        dataFolder = freshData.string();
    }
    const std::filesystem::path dataDir = eng::DataDirectory::Resolve(dataFolder);
    eng::DataDirectory::Set(dataDir);  // a failure is logged; settings then live in memory
    ReproducibleRun reproducible;
    if (const auto exitCode = reproducible.Prepare(_options)) return *exitCode;
    const auto timings =
        reproducible.Reproducible() ? eng::Trace::Timings::Omitted : eng::Trace::Timings::Measured;
    if (!_options.trace.empty() && !eng::Trace::Open(_options.trace, timings)) return 1;
    const auto assets = FindAssets();
    if (!assets) {
        eng::Trace::Close();
        return 1;
    }

    // Checking levels and exporting sounds open no window.
    const bool headless =
        _options.headless || _options.checkLevels.has_value() || !_options.exportSounds.empty();
    auto engine = std::make_unique<eng::Engine>(eng::Engine::Options{headless, _options.seed});
    eng::Prefs::Open(dataDir / eng::Prefs::kFileName);
    game::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto& assetDatabase = engine->GetSystem<eng::AssetDatabase>();
    assetDatabase.SetRoot(*assets);
    eng::RegisterAnimationKinds(assetDatabase);
    eng::RegisterSoundKind(assetDatabase);
    // The publisher's remote switches are read once its overrides are loaded.
    eng::Services::StartLocal(dataDir, _options.remoteConfig, *assets / "publisher" / "remote_config.json");
    game::BeaconGameConfig::SetCurrent(
        game::BeaconGameConfig::FromRemote(eng::Services::Publisher().RemoteConfig()));
    // Templates name layers ("layer": "Enemy") from the game's layer table.
    game::GameLayers::Install(assetDatabase);
    std::optional<int> toolExit = RunLevelTools(_options, assetDatabase);
    if (!toolExit && !_options.exportSounds.empty())
        toolExit = ExportSounds(assetDatabase, _options.exportSounds);
    if (_options.autoplay) {
        game::AutoplayBot::Settings bot;
        bot.levels = _options.levels;
        if (const std::optional<float> step = _options.SteppedDeltaTime()) bot.eventInterval = *step;
        engine->GetSystem<game::AutoplayBot>().Configure(bot);
    }
    if (_options.watch) engine->GetSystem<game::ChunkFileWatch>().Configure({_options.chunk});
    if (!toolExit && !reproducible.Start(*engine, dataDir)) toolExit = 1;
    // Without its first scene the game has nothing to run; the error names the file.
    const bool loaded = !toolExit && eng::SceneManager::LoadScene(*engine, assetDatabase, kFirstScene);
    std::optional<LevelSheet> levelSheet;
    if (loaded) {
        Presentation presentation(*engine, _options);
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        if (!_options.levelSheet.empty()) {
            if (presentation.HasWindow()) {
                levelSheet.emplace(*engine, _options.levelSheet);
            } else {
                eng::Log::Error(
                    "--level-sheet needs a window (Xvfb serves as a display); no pictures written");
                toolExit = 1;
            }
        }
        if (!toolExit) RunFrames(*engine, presentation, levelSheet ? &*levelSheet : nullptr);
    }
    if (levelSheet) toolExit = levelSheet->ExitCode();
    const std::optional<int> invariantExit = reproducible.Finish(*engine);

    // A bot that gave up on a level (named in its log line) fails the run.
    const bool botGaveUp = _options.autoplay && engine->GetSystem<game::AutoplayBot>().GaveUp().has_value();
    // OnDestroy hooks may still record and store, so the scene goes before the trace and
    // the engine's systems before the settings.
    engine->ActiveScene().DestroyAll();
    eng::Trace::Close();
    eng::Services::Shutdown();
    engine.reset();
    eng::Prefs::Close();
    if (!freshData.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(freshData, ignored);
    }
    if (toolExit) return *toolExit;
    if (invariantExit) return *invariantExit;
    if (botGaveUp) return 2;
    return loaded ? 0 : 1;
}

void PathstrikeApp::RunFrames(eng::Engine& engine, Presentation& presentation, LevelSheet* levelSheet) {
    using Clock = std::chrono::steady_clock;
    const std::optional<float> step = _options.SteppedDeltaTime();
    const eng::Scene* tracedScene = &engine.ActiveScene();  // only replacements are loads
    auto last = Clock::now();
    for (int64_t frame = 0; _options.frames < 0 || frame < _options.frames; ++frame) {
        if (engine.QuitRequested() || g_stopRequested) break;
        const auto frameStart = Clock::now();
        const float dt = step         ? *step
                         : frame == 0 ? 0.f
                                      : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;

        presentation.BeforeFrame(frame);
        if (levelSheet) levelSheet->BeforeFrame();
        const double cpuStart = eng::Trace::ProcessCpuSeconds();
        engine.StepFrame(dt);
        eng::Trace::AddFrameTime(eng::Trace::ProcessCpuSeconds() - cpuStart);
        // A frame drawn on demand may not have been drawn at all; only drawn ones count.
        if (const auto* render = engine.FindSystem<eng::RenderSystem>();
            render && render->HasWindow() && render->LastFrameStats().frame == eng::Time::FrameCount()) {
            const double wall = std::chrono::duration<double>(Clock::now() - frameStart).count();
            eng::Trace::AddRenderedFrame(wall, render->LastFrameStats().drawCalls);
        }

        if (&engine.ActiveScene() != tracedScene) {
            tracedScene = &engine.ActiveScene();
            eng::Trace::Record("scene_loaded", {{"scene", tracedScene->Name()}});
        }
        // Real-time play keeps to the target frame rate; stepped runs go as fast as they can.
        if (!step && eng::Time::TargetFrameRate() > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / eng::Time::TargetFrameRate());
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
}

}  // namespace app
