// The whole game headless for scenario benchmarks, started as the executable starts it: the
// Loader scene over the shipped assets, the publisher's local services and stored settings in a
// temporary data folder, console logging off. Frames step by a fixed 1/60 s. A bench may make
// the session play one chunk document (as --chunk does) and let the autoplay bot play on.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Prefs.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/input/AutoplayBot.h"

namespace game::bench {

class GameRun {
public:
    /// Seconds of one stepped frame.
    static constexpr float kFrame = 1.f / 60.f;

    /// name: part of the temporary data folder's name. assetsDir: normally PATHSTRIKE_ASSETS_DIR.
    GameRun(const std::string& name, const std::filesystem::path& assetsDir) {
        eng::Log::SetConsoleEnabled(false);
        _dataDir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dataDir);
        eng::DataDirectory::Set(_dataDir);
        _engine = std::make_unique<eng::Engine>(eng::Engine::Options{true, 7});
        eng::Prefs::Open(_dataDir / eng::Prefs::kFileName);
        RegisterEngineTypes();
        RegisterGameTypes();
        _assets = &_engine->GetSystem<eng::AssetDatabase>();
        _assets->SetRoot(assetsDir);
        eng::RegisterAnimationKinds(*_assets);
        eng::RegisterSoundKind(*_assets);
        eng::Services::StartLocal(_dataDir, {}, assetsDir / "publisher" / "remote_config.json");
        BeaconGameConfig::SetCurrent(BeaconGameConfig::FromRemote(eng::Services::Publisher().RemoteConfig()));
        GameLayers::Install(*_assets);
    }

    ~GameRun() {
        _engine->ActiveScene().DestroyAll();
        eng::Services::Shutdown();
        _engine.reset();
        eng::Prefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }

    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    eng::Engine& Engine() { return *_engine; }
    eng::AssetDatabase& Assets() { return *_assets; }

    /// Every level the session builds from now on is this chunk document (as --chunk FILE).
    /// False, with the reason on stderr, when the configuration is missing.
    bool PlayChunk(const std::filesystem::path& document) {
        auto* config = _assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        if (!config) {
            std::fprintf(stderr, "configs/GameManagerConfig did not load\n");
            return false;
        }
        config->SetChunkOverride(document.string());
        return true;
    }

    /// The bot plays through the same input path as a finger from the next frame on, one finger
    /// event a frame, otherwise as settings say.
    void Autoplay(AutoplayBot::Settings settings = {}) {
        settings.eventInterval = kFrame;
        _engine->GetSystem<AutoplayBot>().Configure(settings);
    }

    /// Loads the Loader scene and steps through its wait until the session exists.
    /// False, with the reason on stderr, when the main menu never comes.
    bool StartToMainMenu() {
        if (!eng::SceneManager::LoadScene(*_engine, *_assets, "Loader")) {
            std::fprintf(stderr, "the Loader scene did not load\n");
            return false;
        }
        for (int i = 0; i < 60 * 30 && !GameManager::Instance(); ++i)
            Step(1);
        if (!GameManager::Instance()) {
            std::fprintf(stderr, "the main menu never came\n");
            return false;
        }
        return true;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            _engine->StepFrame(kFrame);
    }

    /// Steps until the session is in state, at most maxFrames; false when it never got there.
    bool StepUntil(GameStates state, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (GameManager* manager = GameManager::Instance();
                manager && manager->GameState().Value() == state)
                return true;
            Step(1);
        }
        return false;
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<eng::Engine> _engine;
    eng::AssetDatabase* _assets = nullptr;
};

}  // namespace game::bench
